// The global pop-ups: opening from templates, the canvas shown while any is open, the
// connection notice's countdown and probe against a real server, gaze input while open, and
// the monitor that opens the notice when the server stops answering.
#include "app/core/popups/GlobalPopUpManager.h"
#include "app/core/popups/InternetConnectionPopUp.h"
#include "app/core/popups/ServerConnectionMonitor.h"
#include "app/core/popups/UpgradePopUp.h"
#include "app/gaze/GazeInputManager.h"
#include "app/server/AppPlatformServices.h"
#include "app/server/TidewanderServer.h"
#include "server/StandInServer.h"
#include "tests/platform/http/ClosedLoopbackPort.h"
#include "tests/support/EngineTest.h"

#include <chrono>

namespace {

using app::GlobalPopUpManager;
using app::PopUp;

class PopUps : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject* canvas = engine::SceneObject::Create("PopUpCanvas");
        engine::Canvas* popUpCanvas = canvas->AddComponent<engine::Canvas>();
        // Inactive until popUpCanvas is assigned, so the manager does not start without its
        // canvas.
        manager_ = engine::SceneObject::CreateInactive("GlobalPopUpManager")->AddComponent<GlobalPopUpManager>();
        manager_->popUpCanvas = popUpCanvas;
        manager_->sceneObject()->SetActive(true);
        gaze_ = engine::SceneObject::Create("Gaze")->AddComponent<app::GazeInputManager>();
        // Templates are registered under the full "GlobalPopUps/" path, while OpenPopUp takes the
        // bare name and adds the folder itself.
        engine::Resources::RegisterTemplate("GlobalPopUps/Plain", [] {
            engine::SceneObject* o = engine::SceneObject::Create("PlainTemplate");
            o->AddComponent<PopUp>();
            return o;
        });
        // Empty yields an object with no PopUp component and Broken yields no object at all. With
        // a name that is never registered, they cover three separate ways for OpenPopUp to fail.
        engine::Resources::RegisterTemplate("GlobalPopUps/Empty", [] { return engine::SceneObject::Create("Bare"); });
        engine::Resources::RegisterTemplate("GlobalPopUps/Broken", []() -> engine::SceneObject* { return nullptr; });
        engine::Resources::RegisterTemplate("GlobalPopUps/Upgrade Pop Up", [] {
            engine::SceneObject* o = engine::SceneObject::Create("Upgrade");
            o->AddComponent<app::UpgradePopUp>();
            return o;
        });
        // Captures the fixture and reads probeAddress_ when the template runs, so a test can still
        // choose the address after SetUp, provided it does so before opening the notice.
        engine::Resources::RegisterTemplate("GlobalPopUps/Internet Connection Pop Up", [this] {
            engine::SceneObject* o = engine::SceneObject::Create("Connection");
            auto* p = o->AddComponent<app::InternetConnectionPopUp>();
            p->countdownLabel = engine::SceneObject::Create("Count", &o->transform())->AddComponent<engine::Text>();
            p->probeAddress = probeAddress_;
            return o;
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The server URLs are static and outlive the fixture. Without this, the next test would
        // start with the address of a server that has gone.
        app::TidewanderServer::CreateServerURLs("");
    }
    bool CanvasActive() const { return manager_->popUpCanvas->sceneObject()->activeSelf(); }
    // Lets every probe in flight finish, delivers the answers, and gives the routines waiting for
    // them a frame to resume.
    void AwaitProbes() {
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(app::AppPlatformServices::Http().WaitUntilIdle(std::chrono::seconds(20)));
        Steps(2);
    }

    GlobalPopUpManager* manager_ = nullptr;
    app::GazeInputManager* gaze_ = nullptr;
    std::string probeAddress_;
};

TEST_F(PopUps, PopUpCanvas_IsShownExactlyWhileAnyPopUpIsOpen) {
    EXPECT_FALSE(CanvasActive());
    PopUp* first = manager_->OpenPopUp("Plain", "{}");
    PopUp* second = manager_->OpenPopUp("Plain", "{}");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(CanvasActive());
    EXPECT_EQ(first->objectName(), "Plain");
    EXPECT_EQ(first->transform().parent(), &manager_->popUpCanvas->transform());
    EXPECT_EQ(manager_->currentPopUps.size(), 2u);

    // A Ref turns false once its object is destroyed, so the check after the step does not touch
    // freed memory as a raw pointer would.
    engine::Ref<engine::SceneObject> firstObject(first->sceneObject());
    first->Close("");
    EXPECT_TRUE(CanvasActive());
    // Close takes the pop-up off the open list at once, but its object is destroyed on a later
    // frame. That is why the canvas checks need no step and this one does.
    Step();
    EXPECT_FALSE(firstObject);  // destroyed
    second->Close("");
    EXPECT_FALSE(CanvasActive());
    EXPECT_TRUE(manager_->currentPopUps.empty());
}

TEST_F(PopUps, OpenPopUp_FailuresLogTheirLineAndGiveNothing) {
    struct Case {
        const char* name;
        const char* line;
    } cases[] = {
        {"Missing", "Failed to load resource at path: GlobalPopUps/Missing"},
        {"Broken", "Failed to create instance for resource: Broken"},
        {"Empty", "No PopUp Instance exists on resource: Empty"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier case cannot satisfy a later
        // one.
        engine::LogCapture log;
        EXPECT_EQ(manager_->OpenPopUp(c.name, ""), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.name;
        EXPECT_FALSE(CanvasActive());
    }
    // The template named its object "Bare". Finding it as "Empty" shows that the instance was
    // renamed after the resource before the missing component was noticed.
    EXPECT_NE(engine::SceneObject::Find("Empty"), nullptr);  // the instance stays
}

TEST_F(PopUps, UpgradePopUp_TurnsGazeInputOffWhileOpen) {
    PopUp* upgrade = manager_->OpenPopUp(GlobalPopUpManager::kUpgradePopUp, "");
    ASSERT_NE(upgrade, nullptr);
    EXPECT_FALSE(gaze_->AllowInput());
    upgrade->Close("");
    EXPECT_TRUE(gaze_->AllowInput());
}

class ConnectionPopUp : public PopUps {
protected:
    void StartServer() {
        tidewander::server::ServerConfig config;
        // Port 0 lets the system pick a free port, so BaseUrl() is read after Start, when the real
        // port is known.
        config.port = 0;
        config.dataFolder = serverData_.path();
        config.workerThreads = 2;
        server_.Start(config);
        app::TidewanderServer::CreateServerURLs(server_.BaseUrl());
    }
    void TearDown() override {
        // The engine side goes down first, while the server it may still be talking to is running.
        PopUps::TearDown();
        server_.Stop();
    }
    std::string Label(PopUp* p) const {
        // The cast is unchecked, so pass only a pop-up opened from the connection template.
        return static_cast<app::InternetConnectionPopUp*>(p)->countdownLabel->text;
    }

    testing_support::TempFolder serverData_;
    tidewander::server::StandInServer server_;
};

TEST_F(ConnectionPopUp, ConnectionPopUp_CountsDownThenClosesAfterOneGoodProbe) {
    StartServer();
    PopUp* notice = manager_->OpenPopUp(GlobalPopUpManager::kInternetConnectionPopUp, "");
    ASSERT_NE(notice, nullptr);
    int closed = 0;
    notice->onPopUpClosed.Add(this, [&closed](PopUp*, const std::string&) { ++closed; });
    EXPECT_FALSE(gaze_->AllowInput());
    EXPECT_EQ(Label(notice), "3");
    std::vector<std::string> shown;
    for (int second = 0; second < 3; ++second) {
        // One second in four steps of 0.25 s. The label starts at 3 and drops by one per pass,
        // giving 2, 1, 0.
        Advance(1.f, 0.25f);
        shown.push_back(Label(notice));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "0"}));
    // Capture starts after the countdown, so the line found below comes from the probe's answer.
    // The success message is logged at error level.
    engine::LogCapture log;
    AwaitProbes();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Connection successful"));
    EXPECT_TRUE(gaze_->AllowInput());
    EXPECT_FALSE(CanvasActive());
    // Five seconds is longer than another three-second countdown, so a notice that kept running
    // after its close would show up as a second close.
    Advance(5.f, 0.25f);
    EXPECT_EQ(closed, 1);
}

TEST_F(ConnectionPopUp, ConnectionPopUp_FailedProbeCountsDownAgainAndStaysOpen) {
    // Nothing listens on this port, so the probe fails. The address must be set before OpenPopUp,
    // because the template copies it into the notice.
    probeAddress_ = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/health";
    PopUp* notice = manager_->OpenPopUp(GlobalPopUpManager::kInternetConnectionPopUp, "");
    ASSERT_NE(notice, nullptr);
    Advance(3.f, 0.25f);
    AwaitProbes();
    // The failed answer puts the label back from 0 to 3, and gaze input stays off because the
    // notice never closed.
    EXPECT_EQ(Label(notice), "3");
    EXPECT_TRUE(notice->sceneObject()->activeSelf());
    EXPECT_FALSE(gaze_->AllowInput());
}

TEST_F(ConnectionPopUp, ServerConnectionMonitor_OpensTheNoticeWhenTheServerStopsAnsweringAndItClosesWhenBack) {
    StartServer();
    // Kept so the address can be put back later: the test fakes an outage by changing the URL
    // while the server itself keeps running.
    const std::string live = app::TidewanderServer::SERVER_URL_HEALTH;
    auto* monitor = engine::SceneObject::CreateInactive("Monitor")->AddComponent<app::ServerConnectionMonitor>();
    // With a check every second, each one-second Advance below is enough to send a probe.
    monitor->checkInterval = 1;
    monitor->sceneObject()->SetActive(true);
    Advance(1.f, 0.25f);
    AwaitProbes();
    EXPECT_FALSE(monitor->openNotice);

    app::TidewanderServer::SERVER_URL_HEALTH = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/health";
    Advance(1.f, 0.25f);
    AwaitProbes();
    ASSERT_TRUE(monitor->openNotice);
    EXPECT_TRUE(CanvasActive());

    app::TidewanderServer::SERVER_URL_HEALTH = live;
    // Runs out the notice's three-second countdown. Its next probe reaches the live address, so
    // the notice closes and the monitor lets go of it.
    Advance(3.f, 0.25f);
    AwaitProbes();
    EXPECT_FALSE(monitor->openNotice);
    EXPECT_FALSE(CanvasActive());
}

}  // namespace
