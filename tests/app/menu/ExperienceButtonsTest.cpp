/*
 * Checks the menu's gaze buttons: a dwell or a tap completes a button once per visit, and a
 * completed video button asks the server for the address to play. The tests put a button in front
 * of the gaze, run frames of 0.125 s until its load time has or has not passed, then read its
 * state, its clicks or the requests a loopback server recorded. The server address is shared
 * state, so a test sets it before its button can complete, and teardown replaces it. Tests that
 * involve a request wait for the HTTP layer to go idle before checking.
 */
#include "app/core/BuildSetup.h"
#include "app/menu/ExperienceLoadButton.h"
#include "app/menu/OpenExperienceButton.h"
#include "app/server/AccountManager.h"
#include "app/server/AppPlatformServices.h"
#include "app/server/ErrorHandler.h"
#include "app/server/TidewanderServer.h"
#include "tests/app/gaze/GazeFixture.h"
#include "tests/platform/http/ClosedLoopbackPort.h"
#include "tests/platform/http/RawLoopbackServer.h"

#include <chrono>
#include <string>

namespace {

using app::ExperienceButtonState;

// The length of 31 counts the 30 characters of JSON and the newline after them. A changed body
// needs a changed number, or the client waits for missing bytes or cuts the answer short.
const std::string kAddressReply =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 31\r\n\r\n"
    "{\"url\":\"http://cdn/reef.m3u8\"}\n";

class ExperienceButtonsTest : public app_test::GazeFixture {
protected:
    void SetUp() override {
        GazeFixture::SetUp();
        engine::SceneObject::Create("Account")->AddComponent<app::AccountManager>();
    }
    void TearDown() override {
        GazeFixture::TearDown();
        // The address is set through a static call and would outlast the fixture, still naming a
        // loopback server that ended with its test.
        app::TidewanderServer::CreateServerURLs("");
    }

    // A panel straight ahead with its load button, filling over `loadTime`.
    template <typename Button>
    Button* Panel(float loadTime = 0.5f) {
        auto* button = Ahead<Button>(2.f);
        button->loadTime = loadTime;
        // Button and controller point at each other, and the tests read the visited state through
        // the button. The word template is required because the type of sceneObject() depends on
        // Button.
        auto* controller = button->sceneObject()->template AddComponent<app::MenuButtonExperienceController>();
        controller->experienceButton = button;
        button->buttonController = controller;
        return button;
    }
    void AwaitAnswers() {
        // A failed ASSERT here leaves only this helper, so the calling test carries on with its
        // own checks and cleanup. The step afterwards gives the engine a frame once the HTTP work
        // is done.
        ASSERT_TRUE(app::AppPlatformServices::Http().WaitUntilIdle(std::chrono::seconds(20)));
        Step();
    }
};

TEST_F(ExperienceButtonsTest, VideoButtonAsksForOneSignedAddressPerGazeVisit) {
    RawLoopbackServer server(kAddressReply);
    app::TidewanderServer::CreateServerURLs(server.Url(""));
    auto* button = Panel<app::ExperienceLoadButton_Video>();
    button->videoPath = "Sample_360.m3u8";

    // Twelve frames span three dwells of 0.5 s, so a button that started over under a steady gaze
    // would send three requests, not one.
    Frames(12);  // 1.5 s held on a 0.5 s dwell
    AwaitAnswers();
    // This has to stop the test on failure, since the next line indexes the first request.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("/cdn/mobile-content/Sample_360.m3u8?expiry=600"), std::string::npos);
    EXPECT_EQ(button->videoURL, "http://cdn/reef.m3u8");
    EXPECT_EQ(button->buttonController->currentState, ExperienceButtonState::Visited);
    EXPECT_TRUE(button->stillWithin);

    LookAway();
    Frames(1);
    LookAhead();
    Frames(12);
    AwaitAnswers();
    EXPECT_EQ(server.Requests().size(), 2u);  // the gaze left and came back
}

TEST_F(ExperienceButtonsTest, TapCompletesAFillingButtonAndDoesNothingOnceSpent) {
    // With a 10 s load time the few frames run here cannot finish the dwell, so completion can
    // only come from the tap.
    auto* button = Panel<app::ExperienceLoadButton_Interactive>(10.f);
    auto* click = button->sceneObject()->AddComponent<engine::Button>();
    button->button = click;
    int clicks = 0;
    click->onClick.Add(this, [&clicks] { ++clicks; });

    Frames(2);
    ASSERT_TRUE(button->isLoading);
    TapNextFrame();
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isLoading);
    EXPECT_TRUE(button->stillWithin);
    EXPECT_EQ(button->currentLoadTime, 0.f);

    // The gaze has not moved since the first tap, so this one falls in the same visit and must not
    // raise the click count.
    TapNextFrame();
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ExperienceButtonsTest, BlankVideoPathCompletesAndOpensNothing) {
    for (const char* path : {"", "   "}) {
        SCOPED_TRACE(std::string("path '") + path + "'");
        // A fresh server for each path means an empty request list speaks for that path alone.
        RawLoopbackServer server(kAddressReply);
        app::TidewanderServer::CreateServerURLs(server.Url(""));
        auto* button = Panel<app::ExperienceLoadButton_Video>();
        button->videoPath = path;
        Frames(6);
        AwaitAnswers();
        EXPECT_EQ(button->buttonController->currentState, ExperienceButtonState::Visited);
        EXPECT_TRUE(server.Requests().empty());
        // The old panel must go before the next one is placed ahead, or both would stand in the
        // gaze.
        engine::DestroyImmediate(button->sceneObject());
    }
}

TEST_F(ExperienceButtonsTest, AddressRequestWithoutAnswerReportsCode12002) {
    app::TidewanderServer::CreateServerURLs("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
    std::vector<int> shown;
    // The handler writes to a local vector through a reference while the event is shared, so it
    // has to be removed before the test returns.
    app::ErrorHandler::OnShowErrorEvent().Add(this, [&shown](int code, std::string) { shown.push_back(code); });
    auto* button = Panel<app::ExperienceLoadButton_Video>();
    button->videoPath = "Sample_Flat.m3u8";
    Frames(6);
    AwaitAnswers();
    app::ErrorHandler::OnShowErrorEvent().Remove(this);
    EXPECT_EQ(shown, std::vector<int>{12002});
    EXPECT_TRUE(button->videoURL.empty());
}

TEST_F(ExperienceButtonsTest, OpenButtonCompletesOncePerVisitByDwellOrTapAndFadesWhenVisited) {
    auto* button = Ahead<app::OpenExperienceButton>(2.f);
    button->loadTime = 0.5f;
    auto* image = engine::SceneObject::Create("Panel")->AddComponent<engine::Image>();
    button->imageSprite = image;
    // Three frames make 0.375 s, short of the 0.5 s dwell; three more make 0.75 s and complete it.
    Frames(3);
    EXPECT_TRUE(button->isLoading);
    EXPECT_EQ(button->currentState, app::OpenExperienceButton::ButtonState::NotVisited);
    Frames(3);  // the dwell is over
    EXPECT_EQ(button->currentState, app::OpenExperienceButton::ButtonState::Visited);
    EXPECT_FLOAT_EQ(image->color.a, 0.1f);
    EXPECT_FALSE(button->isLoading);

    LookAway();
    Frames(1);
    EXPECT_EQ(button->currentLoadTime, 0.f);
    LookAhead();
    // One frame before the tap and one with it add at most 0.25 s of gaze, half the load time, so
    // the dwell cannot be what completes this second visit.
    Frames(1);
    TapNextFrame();
    Frames(1);
    EXPECT_FALSE(button->isLoading);  // the tap completed it at once
    EXPECT_LT(button->currentLoadTime, button->loadTime);
}

TEST_F(ExperienceButtonsTest, PanelClickOpensItInPhoneModeEveryTimeAndNeverInGoggles) {
    auto* build = engine::SceneObject::Create("BuildSetup")->AddComponent<app::BuildSetup>();
    struct Case {
        app::ExperienceControlType mode;
        int completions;  // of two clicks with the gaze elsewhere
    } cases[] = {{app::ExperienceControlType::Phone, 2}, {app::ExperienceControlType::Goggles, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        build->SetControlType(c.mode);
        // Looking away keeps the gaze from filling the button, which leaves the pointer click as
        // the only way to complete it.
        LookAway();
        auto* button = Panel<app::ExperienceLoadButton_Interactive>(10.f);
        auto* click = button->sceneObject()->AddComponent<engine::Button>();
        button->button = click;
        int clicks = 0;
        click->onClick.Add(this, [&clicks] { ++clicks; });
        int completions = 0;
        for (int i = 0; i < 2; ++i) {
            engine::PointerEventData data;
            button->OnPointerClick(data);
            if (button->buttonController->currentState == ExperienceButtonState::Visited) ++completions;
            // Setting the state back lets the second click be counted by itself; otherwise the
            // first completion would still read as Visited.
            button->buttonController->currentState = ExperienceButtonState::NotVisited;
            Frames(1);
        }
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(clicks, 0) << "the pointer's click reaches the button itself, not a second time";
        engine::DestroyImmediate(button->sceneObject());
        LookAhead();
    }
}

}  // namespace
