/*
 * Runs the anatomy scenes and their gaze controls on a test engine, moving time by hand in small
 * steps. A tracked cube drives the scene: finding it grows the model and hides the scan prompt,
 * losing it shows the prompt and, after a wait, shrinks the model. Hotspots, exit, video buttons
 * and label lines start from a held gaze, and most also from a tap while focused. Video buttons
 * ask a loopback server for an address and hand it to the player. Frames, as used here, last 0.125
 * s.
 */
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/experiences/AnatomyButtons.h"
#include "app/experiences/AnatomyManager.h"
#include "app/menu/ExperienceUIController.h"
#include "app/menu/GlobalARTarget.h"
#include "app/server/AppPlatformServices.h"
#include "app/server/ErrorHandler.h"
#include "app/server/TidewanderServer.h"
#include "app/video/VRVideoPlayerManager.h"
#include "platform/engine/animation/AnimatorControllerBuilder.h"
#include "platform/tween.h"
#include "tests/app/gaze/GazeFixture.h"
#include "tests/platform/http/ClosedLoopbackPort.h"
#include "tests/platform/http/RawLoopbackServer.h"

#include <chrono>

namespace {

using engine::SceneObject;
using engine::Vector3;

// Content-Length counts the 30 characters of JSON plus the closing newline, 31 in all. Change the
// address and the length must change with it, or the client would cut the body short or wait for
// more.
const std::string kAddressReply =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 31\r\n\r\n"
    "{\"url\":\"http://cdn/reef.m3u8\"}\n";

class AnatomyTest : public app_test::GazeFixture {
protected:
    void SetUp() override {
        GazeFixture::SetUp();
        MakeScanPrompt();
        SceneObject* targetObject = SceneObject::Create("GlobalARTarget");
        cube_ = SceneObject::CreateInactive("CubeTarget", &targetObject->transform());
        target_ = targetObject->AddConfigured<app::GlobalARTarget>([&](app::GlobalARTarget& t) { t.multiTargetObject = cube_; });
    }
    void TearDown() override {
        // The URLs are static and would otherwise carry this test's server address into the next
        // one.
        app::TidewanderServer::CreateServerURLs("");
        GazeFixture::TearDown();
    }

    // The rig's scan prompt as the content builds it: a group with a Phone and a Goggles variant.
    void MakeScanPrompt() {
        rig_ = SceneObject::Create("CameraRig");
        SceneObject* scan = SceneObject::Create("ScanUI", &rig_->transform());
        phonePrompt_ = SceneObject::Create("Phone", &scan->transform());
        SceneObject* gogglesPrompt = SceneObject::Create("Goggles", &scan->transform());
        rig_->AddConfigured<app::CameraRigCanvasController>([&](app::CameraRigCanvasController& c) {
            app::CameraRigUICanvas group;
            group.uiParent = scan;
            group.canvases = {phonePrompt_, gogglesPrompt};
            c.uiCanvases = {group};
        });
    }
    // Uses the hierarchy state, so the prompt also counts as hidden when its group or the whole
    // rig is switched off.
    bool PromptShown() const { return phonePrompt_->activeInHierarchy(); }

    // An anatomy scene as the content builds it; with no application manager it opens at once.
    app::AnatomyManager* OpenAnatomy() {
        // Inactive until everything is wired, because activating the root is what opens the
        // experience. The nesting is root, socket, anatomy, pivot. Opening moves the anatomy from
        // the socket to the cube and closing brings it back, so the tests hold on to pointers
        // instead of looking objects up by path.
        SceneObject* root = SceneObject::CreateInactive("Anatomy_Humpback");
        socket_ = SceneObject::Create("ARTargetSocket", &root->transform());
        anatomy_ = SceneObject::Create("Anatomy", &socket_->transform());
        pivot_ = SceneObject::CreateInactive("WorldPivot", &anatomy_->transform());
        // The pivot starts at the hidden scale and grows to 1.2 when the model is shown.
        pivot_->transform().SetLocalScale(Vector3(app::AnatomyManager::kHiddenScale));
        auto* ui = SceneObject::Create("ExitButtons", &root->transform())->AddComponent<app::ExperienceUIController>();
        ui->exitGOs = {SceneObject::CreateInactive("PhoneExit", &root->transform()),
                       SceneObject::CreateInactive("GogglesExit", &root->transform())};
        auto* manager = root->AddConfigured<app::AnatomyManager>([&](app::AnatomyManager& m) {
            m.experience = app::Experience::Anatomy_Humpback;
            m.anatomy = anatomy_;
            m.uiController = ui;
            m.arTargetSocket = socket_;
            m.worldPivotTransform = pivot_;
        });
        root->SetActive(true);
        return manager;
    }
    // A new engine and fixture, for the next case of a table.
    void Fresh() {
        // The old engine must go before a new one is built. Every scene pointer taken earlier is
        // stale after this call. SetUp is virtual, so a derived fixture rebuilds its own members
        // too.
        engine_.reset();
        SetUp();
    }
    float PivotScale() const { return pivot_->transform().localScale().x; }
    // Small steps let tweens and waits progress as they would over real frames: 0.3 s is six steps
    // of 0.05 s.
    void Seconds(float s) { Advance(s, 0.05f); }

    SceneObject* rig_ = nullptr;
    SceneObject* phonePrompt_ = nullptr;
    SceneObject* cube_ = nullptr;
    app::GlobalARTarget* target_ = nullptr;
    SceneObject* socket_ = nullptr;
    SceneObject* anatomy_ = nullptr;
    SceneObject* pivot_ = nullptr;
};

TEST_F(AnatomyTest, OpenShowsTheModelAtOnceOnlyWhenTheCubeIsAlreadyTracked) {
    for (bool trackedAtOpen : {true, false}) {
        SCOPED_TRACE(trackedAtOpen ? "tracked at open" : "not tracked at open");
        Fresh();
        // Tracking is reported before the scene opens, so the manager has to read the target's
        // current state: no found event will arrive afterwards.
        if (trackedAtOpen) target_->TrackingFound();
        app::AnatomyManager* manager = OpenAnatomy();
        EXPECT_EQ(anatomy_->transform().parent(), &cube_->transform()) << "the model rides on the cube";
        EXPECT_TRUE(cube_->activeSelf()) << "the target is enabled";
        // The menu ends its own tweens of the same names while it hands over; ours run on.
        tween::Tweens::Shared().Kill(app::AnatomyManager::START_WAIT_TWEEN_ID);
        tween::Tweens::Shared().Kill(app::AnatomyManager::SCALE_TWEEN_ID);
        // Long enough for the growth to finish. Had the Kill calls above stopped the manager's own
        // tweens, the scale would not reach 1.2 here.
        Seconds(0.3f);
        EXPECT_EQ(pivot_->activeSelf(), trackedAtOpen);
        EXPECT_NEAR(PivotScale(), trackedAtOpen ? 1.2f : app::AnatomyManager::kHiddenScale, 1e-4f);
        if (trackedAtOpen) continue;
        target_->TrackingFound();  // the found event reaches the open experience
        EXPECT_TRUE(pivot_->activeSelf());
        EXPECT_TRUE(gaze_->AllowInput());
        Seconds(0.3f);
        EXPECT_NEAR(PivotScale(), 1.2f, 1e-4f);
        (void)manager;
    }
}

TEST_F(AnatomyTest, ATrackingLossShorterThanTheWaitKeepsTheModelAndALongerOneShrinksIt) {
    struct Case {
        float lostFor;
        float expectedScale;
    };
    // The cases lie on both sides of a wait of about one second. Losses of 0.5 s and 0.95 s end
    // with the model at 1.2, while 1.5 s ends at the hidden scale.
    for (const Case& c : {Case{0.5f, 1.2f}, Case{0.95f, 1.2f}, Case{1.5f, app::AnatomyManager::kHiddenScale}}) {
        SCOPED_TRACE(c.lostFor);
        Fresh();
        target_->TrackingFound();
        OpenAnatomy();
        Seconds(0.3f);
        target_->TrackingLost();
        EXPECT_FALSE(gaze_->AllowInput()) << "no gaze while the model may be going";
        Seconds(c.lostFor);
        // Only the short losses are ended by finding the cube. The long one stays lost, so its
        // gaze input has to come back through the end of the shrink: by the last check 2 s have
        // passed since the loss.
        if (c.lostFor < 1.f) {
            EXPECT_NEAR(PivotScale(), 1.2f, 1e-4f) << "still shown while the loss is pending";
            target_->TrackingFound();
        }
        Seconds(0.5f);
        EXPECT_NEAR(PivotScale(), c.expectedScale, 1e-4f);
        EXPECT_TRUE(gaze_->AllowInput()) << "found again, or the shrink has finished";
    }
}

TEST_F(AnatomyTest, ThePromptShowsExactlyWhileTheCubeIsLost) {
    // Opened on a tracked cube: no prompt, before or after the model has grown.
    target_->TrackingFound();
    OpenAnatomy();
    EXPECT_FALSE(PromptShown());
    Seconds(0.3f);
    EXPECT_FALSE(PromptShown());
    // Any loss asks for the cube at once, also one shorter than the wait that keeps the model.
    target_->TrackingLost();
    EXPECT_TRUE(PromptShown());
    Seconds(0.8f);
    EXPECT_TRUE(PromptShown());
    target_->TrackingFound();
    EXPECT_FALSE(PromptShown());
    // Two seconds outlast the wait, so a pending loss that was not cancelled by the found event
    // would show itself here.
    Seconds(2.f);
    EXPECT_FALSE(PromptShown());
    // A longer one takes the model away too; found again, the prompt goes.
    target_->TrackingLost();
    // Just past the wait, so this time the model goes as well.
    Seconds(1.1f);
    EXPECT_TRUE(PromptShown());
    target_->TrackingFound();
    EXPECT_FALSE(PromptShown());

    // Opened with no cube in view: the prompt at once, until the cube is found.
    Fresh();
    OpenAnatomy();
    EXPECT_TRUE(PromptShown());
    Seconds(2.f);
    EXPECT_TRUE(PromptShown());
    target_->TrackingFound();
    EXPECT_FALSE(PromptShown());
}

TEST_F(AnatomyTest, ThePromptStillFollowsTheCubeAfterTheTargetWasEnabledUnderAHiddenRig) {
    // Between scenes the rig rides under a closed scene's camera socket, hidden.
    rig_->SetActive(false);
    // Switching the target off and on makes it run its enabling steps while the rig is hidden. The
    // prompt must not be left stuck in whatever state that produced once the rig is back.
    target_->sceneObject()->SetActive(false);
    target_->sceneObject()->SetActive(true);
    rig_->SetActive(true);
    OpenAnatomy();
    EXPECT_TRUE(PromptShown());
    target_->TrackingFound();
    EXPECT_FALSE(PromptShown());
}

TEST_F(AnatomyTest, CloseLeavesTheModelUnderItsSocketAtScaleOneWithTheTargetOffAndLoose) {
    target_->TrackingFound();
    app::AnatomyManager* manager = OpenAnatomy();
    Seconds(0.3f);
    // An odd scale, so the check for 1 below proves that closing resets it and does not merely
    // find it unchanged.
    anatomy_->transform().SetLocalScale(Vector3(2.f));
    int closed = 0;
    // The event is static and the listener refers to a local variable, so it has to be removed
    // before the test ends.
    app::ExperienceManager::onExperienceClosed().Add(this, [&] { ++closed; });

    manager->ReturnToMenu();  // no application manager: closes directly

    app::ExperienceManager::onExperienceClosed().Remove(this);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(anatomy_->transform().parent(), &socket_->transform());
    EXPECT_EQ(anatomy_->transform().localScale(), Vector3(1.f));
    EXPECT_EQ(anatomy_->transform().localPosition(), Vector3(0.f));
    EXPECT_FALSE(cube_->activeSelf());
    EXPECT_EQ(target_->transform().parent(), nullptr);
    EXPECT_FALSE(manager->sceneObject()->activeSelf());
    EXPECT_FALSE(pivot_->activeSelf());
    target_->TrackingFound();  // closed, it no longer listens
    EXPECT_FALSE(pivot_->activeSelf());
    // The shrink started by the close ends later; by then the gaze belongs to someone else.
    gaze_->SetAllowInput(false);
    // Three seconds are enough for the closing shrink to end. Its completion must not switch gaze
    // input back on over the value just set.
    Seconds(3.f);
    EXPECT_FALSE(gaze_->AllowInput());
}

// ---- hotspots ----

class AnatomyButtonTest : public AnatomyTest {
protected:
    // A hotspot ahead whose one-second "Wave" clears the animating flag at its end.
    app::AnatomyButton* Hotspot(float loadTime) {
        // The model is created outside the anatomy scene, so its animation can still run after
        // that scene has closed.
        SceneObject* model = SceneObject::Create("Model");
        events_ = model->AddComponent<Vantorel::UI::AnimatorEvents>();
        animator_ = model->AddComponent<engine::Animator>();
        // Idle loops, while Wave plays once and returns to Idle at its end. The event at one
        // second reaches AnimatorEvents on the same object and clears isAnimating, which lets the
        // hotspot start again.
        animator_->SetController(engine::AnimatorControllerBuilder()
                                     .State("Idle", 1.f, true)
                                     .State("Wave", 1.f)
                                     .Event(1.f, "EndAnimation")
                                     .Transition("Wave", "Idle")
                                     .ExitTime(1.f)
                                     .Build("test"));
        auto* button = Ahead<app::AnatomyButton>(2.f);
        button->loadTime = loadTime;
        button->animator = animator_;
        button->animationToPlay = "Wave";
        button->animationEvent = events_;
        SceneObject* ring = SceneObject::Create("Ring", &button->transform());
        button->loadingImage = ring->AddComponent<engine::Image>();
        return button;
    }
    bool Waving() const { return animator_->GetCurrentStateInfo().IsName("Wave"); }

    engine::Animator* animator_ = nullptr;
    Vantorel::UI::AnimatorEvents* events_ = nullptr;
};

TEST_F(AnatomyButtonTest, DwellOrATapWhileFocusedPlaysTheAnimation) {
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "dwell");
        Fresh();
        app::AnatomyButton* button = Hotspot(1.f);
        Frames(1);
        EXPECT_TRUE(button->isLoading);
        EXPECT_TRUE(button->loadingImage->sceneObject()->activeSelf());
        if (tap) TapNextFrame();
        // One frame of focus plus eight make 1.125 s, just past the one-second dwell. The tap case
        // has run only two frames, 0.25 s, so the dwell cannot be what started the animation.
        Frames(tap ? 1 : 8);
        EXPECT_TRUE(events_->isAnimating);
        EXPECT_TRUE(Waving());
        EXPECT_EQ(button->currentLoadTime, 0.f);
    }
}

TEST_F(AnatomyButtonTest, TapDuringTheAnimationDoesNothingAndTheDwellWaitsForItsEnd) {
    app::AnatomyButton* button = Hotspot(0.5f);
    Frames(5);  // dwell complete: the wave starts
    ASSERT_TRUE(Waving());
    // Leaving and returning gives the hotspot a new focus, so the tap is refused because the
    // animation is playing and not because the gaze was already used up.
    LookAway();
    Frames(1);
    LookAhead();
    Frames(1);
    // Progress through the wave before the tap. A restart would throw it back to near zero, so a
    // larger value afterwards means the wave simply went on.
    const float before = animator_->GetCurrentStateInfo().normalizedTime;
    TapNextFrame();
    Frames(1);
    EXPECT_TRUE(Waving());
    EXPECT_GT(animator_->GetCurrentStateInfo().normalizedTime, before) << "not restarted";
    EXPECT_EQ(button->currentLoadTime, 0.f) << "no dwell while it plays";
    EXPECT_EQ(button->loadingImage->fillAmount(), 0.f);

    // Twelve frames, 1.5 s, have passed since the wave began: one second to finish it and 0.5 s to
    // fill the dwell again. The new wave has barely started, hence the check for less than half.
    Frames(9);  // the wave ends, the held gaze fills again and starts it anew
    EXPECT_TRUE(Waving());
    EXPECT_TRUE(events_->isAnimating);
    EXPECT_LT(animator_->GetCurrentStateInfo().normalizedTime, 0.5f);
}

TEST_F(AnatomyButtonTest, CloseHotspotAsksForTheMenuBeforeItStartsItsAnimation) {
    target_->TrackingFound();
    app::AnatomyManager* manager = OpenAnatomy();
    app::AnatomyButton* button = Hotspot(0.5f);
    button->isCloseButton = true;
    button->anatomyManager = manager;
    // Holds one entry per close, so comparing with a single false checks two things: the close
    // happened once, and isAnimating was not yet set when it did.
    std::vector<bool> animatingWhenClosed;
    app::ExperienceManager::onExperienceClosed().Add(this, [&] { animatingWhenClosed.push_back(events_->isAnimating); });
    Frames(5);
    app::ExperienceManager::onExperienceClosed().Remove(this);
    EXPECT_EQ(animatingWhenClosed, std::vector<bool>{false});
    EXPECT_TRUE(events_->isAnimating);
    EXPECT_FALSE(manager->sceneObject()->activeSelf());
}

TEST_F(AnatomyTest, ExitButtonReturnsToTheMenuByDwellOrByATapWhileFocused) {
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "dwell");
        Fresh();
        target_->TrackingFound();
        app::AnatomyManager* manager = OpenAnatomy();
        auto* exit = Ahead<app::AnatomyExitButton>(2.f);
        exit->loadTime = 1.f;
        exit->anatomyExperience = manager;
        Frames(1);
        // Focus alone must not close the scene. Without this check, the later one could pass for
        // the wrong reason.
        ASSERT_TRUE(manager->sceneObject()->activeSelf());
        if (tap) TapNextFrame();
        Frames(tap ? 1 : 8);
        EXPECT_FALSE(manager->sceneObject()->activeSelf());
        EXPECT_EQ(anatomy_->transform().parent(), &socket_->transform());
    }
}

// ---- video buttons ----

class AnatomyVideoButtonTest : public AnatomyTest {
protected:
    void SetUp() override {
        AnatomyTest::SetUp();
        build_ = app::BuildSetup::Instance();  // the rig's prompt made it
        // Once an application manager exists, activating an anatomy scene no longer opens it, so
        // the tests that need an open scene go through OpenAnatomyUnderTheAppManager.
        SceneObject::Create("AppManager")->AddComponent<app::AppManager>();
        SceneObject* player = SceneObject::CreateInactive("VideoPlayer");
        player_ = player->AddComponent<app::VRVideoPlayerManager>();
        player->SetActive(true);
    }
    app::AnatomyVideoButton* VideoButton(const std::string& videoPath) {
        auto* button = Ahead<app::AnatomyVideoButton>(2.f);
        button->loadTime = 0.5f;
        button->videoPath = videoPath;
        // Differs from the Humpback scene opened by this fixture, so finding it in the player
        // shows that the return scene comes from the button.
        button->experienceType = app::Experience::Anatomy_Shark;
        return button;
    }
    void AwaitAnswers() {
        // Waits in real time for the network, up to 20 s. The step after it lets the engine handle
        // the answers.
        ASSERT_TRUE(app::AppPlatformServices::Http().WaitUntilIdle(std::chrono::seconds(20)));
        Step();
    }

    // The anatomy scene, registered and then opened by the application manager.
    app::AnatomyManager* OpenAnatomyUnderTheAppManager() {
        app::AnatomyManager* manager = OpenAnatomy();
        app::AppManager::Instance()->OpenExperience(app::Experience::Anatomy_Humpback);
        return manager;
    }
    app::BuildSetup* build_ = nullptr;
    app::VRVideoPlayerManager* player_ = nullptr;
};

TEST_F(AnatomyVideoButtonTest, StreamNameAndFlatFlagFollowTheControlType) {
    struct Case {
        app::ExperienceControlType mode;
        const char* request;
        bool flat;
    };
    // The button adds a suffix to its path: "Sample" becomes "Sample_Flat.m3u8" for Phone and
    // "Sample_360.m3u8" for Goggles.
    for (const Case& c : {Case{app::ExperienceControlType::Phone, "/cdn/mobile-content/Sample_Flat.m3u8?expiry=600", true},
                          Case{app::ExperienceControlType::Goggles, "/cdn/mobile-content/Sample_360.m3u8?expiry=600", false}}) {
        SCOPED_TRACE(c.request);
        // Comes before SetControlType, as it replaces build_ and would drop the mode. The server
        // is made anew in each pass, so its request list holds this case alone.
        Fresh();
        RawLoopbackServer server(kAddressReply);
        app::TidewanderServer::CreateServerURLs(server.Url(""));
        build_->SetControlType(c.mode);
        VideoButton("Sample");
        Frames(5);
        AwaitAnswers();
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_NE(server.Requests()[0].find(c.request), std::string::npos) << server.Requests()[0];
        EXPECT_EQ(player_->UsingFlatVideo(), c.flat);
        EXPECT_EQ(player_->ReturnExperience(), app::Experience::Anatomy_Shark);
        // This is the address from the reply's body, not the stream name that was requested.
        EXPECT_EQ(player_->Video_URL(), "http://cdn/reef.m3u8");
        EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::VRVideoPlayer);
    }
}

TEST_F(AnatomyVideoButtonTest, OneRequestPerGazeVisitByDwellOrTapAndNoneForABlankPath) {
    RawLoopbackServer server(kAddressReply);
    app::TidewanderServer::CreateServerURLs(server.Url(""));
    app::AnatomyVideoButton* button = VideoButton("Sample");
    // Two seconds would hold several 0.5 s dwells, yet one request goes out: the button stays
    // spent until the gaze leaves it.
    Frames(16);  // 2 s held on a 0.5 s dwell
    AwaitAnswers();
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(button->StillWithin());

    LookAway();
    Frames(1);
    EXPECT_FALSE(button->StillWithin());
    LookAhead();
    Frames(1);
    // The tap lands on the second frame of the new visit, 0.25 s in, before the dwell could fire.
    // The eight held frames that follow must add nothing.
    TapNextFrame();
    Frames(1);
    AwaitAnswers();
    EXPECT_EQ(server.Requests().size(), 2u) << "a tap on the returning gaze fires at once";
    Frames(8);
    AwaitAnswers();
    EXPECT_EQ(server.Requests().size(), 2u);

    // A space and a tab, so that a path made of whitespace counts as blank too.
    button->videoPath = " \t";
    LookAway();
    Frames(1);
    LookAhead();
    Frames(8);
    AwaitAnswers();
    EXPECT_EQ(server.Requests().size(), 2u) << "a blank path asks for nothing";
    // No address is requested, but the suffix is still added and the result handed to the player.
    EXPECT_EQ(player_->CurrentVideoPath(), " \t_Flat.m3u8") << "the player is still prepared";
}

TEST_F(AnatomyVideoButtonTest, AFailedRequestShowsTheErrorKeepsTheSceneAndTheButtonWorksAgain) {
    // With nothing listening there, each request ends without a response and is reported as 12002.
    app::TidewanderServer::CreateServerURLs("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
    target_->TrackingFound();
    OpenAnatomyUnderTheAppManager();
    std::vector<int> shown;
    app::ErrorHandler::OnShowErrorEvent().Add(this, [&shown](int code, std::string) { shown.push_back(code); });
    VideoButton("Sample");
    Frames(5);
    AwaitAnswers();
    // A failed try leaves the button spent like a successful one, so the gaze must leave and
    // return before it fires again.
    LookAway();
    Frames(1);
    LookAhead();
    Frames(5);
    AwaitAnswers();
    app::ErrorHandler::OnShowErrorEvent().Remove(this);
    EXPECT_EQ(shown, (std::vector<int>{12002, 12002})) << "one notice per try, no response either time";
    // The switch to the player waits for an answer, so a failure leaves the user in the anatomy
    // scene.
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Anatomy_Humpback);
}

// ---- label lines ----

class LabelLineTest : public AnatomyTest {
protected:
    app::AnatomyInitialiser* Label() {
        auto* label = Ahead<app::AnatomyInitialiser>(2.f);
        SceneObject* line = SceneObject::CreateInactive("Line", &label->transform());
        label->lineImage = line->AddComponent<engine::Image>();
        // An empty line and a hidden button are the resting state, to which the label returns
        // after each round.
        label->lineImage->SetFillAmount(0);
        label->gazeButton = SceneObject::CreateInactive("Extra", &label->transform());
        return label;
    }
    bool Shown(app::AnatomyInitialiser* label) const { return label->gazeButton->activeSelf(); }
};

TEST_F(LabelLineTest, OnceStartedTheLineFillsShowsItsButtonForUiTimerAndEmpties) {
    app::AnatomyInitialiser* label = Label();
    Frames(1);
    LookAway();  // the fill goes on without the gaze
    Frames(3);
    // Four frames make 0.5 s and half a line, so a full line takes one second. The gaze rested on
    // the label for the first frame only.
    EXPECT_NEAR(label->lineImage->fillAmount(), 0.5f, 1e-4f);
    EXPECT_TRUE(label->lineImage->sceneObject()->activeSelf());
    Frames(5);
    EXPECT_EQ(label->lineImage->fillAmount(), 1.f);
    EXPECT_TRUE(Shown(label));
    // Still shown after 4.8 s and gone 0.5 s later, which brackets the default display time of
    // about five seconds.
    Advance(4.8f, 0.125f);
    EXPECT_TRUE(Shown(label));
    Advance(0.5f, 0.125f);
    EXPECT_FALSE(Shown(label));
    Advance(1.5f, 0.125f);
    EXPECT_EQ(label->lineImage->fillAmount(), 0.f);
    EXPECT_FALSE(label->isAnimating);
}

TEST_F(LabelLineTest, RestartingTheTimerTwiceMakesLaterDisplaysTenSecondsLonger) {
    app::AnatomyInitialiser* label = Label();
    Frames(10);  // filled: the button shows
    ASSERT_TRUE(Shown(label));
    label->RestartUITimer();
    label->RestartUITimer();
    EXPECT_EQ(label->uiTimer, 15.f);
    // Shown at 14.75 s and gone at 15.25 s, so the running display follows the new uiTimer of 15.
    Advance(14.75f, 0.125f);
    EXPECT_TRUE(Shown(label));
    Advance(0.5f, 0.125f);
    EXPECT_FALSE(Shown(label));

    // Looking away first keeps the label from starting another round by itself while the line
    // empties.
    LookAway();
    Advance(2.f, 0.125f);  // emptied
    LookAhead();
    Frames(10);  // the next look: filled again
    ASSERT_TRUE(Shown(label));
    // No restart is made in this second round, yet the display lasts 15 s again: the longer time
    // stays with the label.
    Advance(14.75f, 0.125f);
    EXPECT_TRUE(Shown(label)) << "a later display lasts uiTimer + 10 s";
    Advance(0.5f, 0.125f);
    EXPECT_FALSE(Shown(label));
}

}  // namespace
