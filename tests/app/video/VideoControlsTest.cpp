/*
 * Checks the video player's controls, mostly one component per test, on the scene that
 * VideoTestScene builds. A test makes the buttons, texts and sliders it needs, hands them to the
 * component inside AddConfigured, then clicks, raises player events or sends gaze calls, and moves
 * the clock on with Step or Advance. The effects are read back from the fake player's seeks and
 * paused flag, or from the interface objects themselves. Waits are checked by stopping the clock
 * shortly before and shortly after their end.
 */
#include "app/video/TimeCountUI.h"
#include "app/video/VideoCaptionsUI.h"
#include "app/video/VideoControlPanels.h"
#include "app/video/VideoGazeButtons.h"
#include "app/video/VideoPlayerControls.h"
#include "tests/app/video/VideoTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using app::TimeCountUI;

// Times are cut down to whole seconds, so 5999 ms gives 00:05 and not 00:06. 3725000 ms is 3725 s
// = 3600 + 2 x 60 + 5, hence 01:02:05; below one hour the hours are left out. Negative and NaN
// times fall back to 00:00.
TEST(TimeCountUITest, GetTimeString_ShowsMinutesAndSecondsAndHoursFromOneHourUp) {
    struct Case {
        float ms;
        const char* text;
    };
    const Case cases[] = {
        {3725000.f, "01:02:05"}, {65000.f, "01:05"}, {5999.f, "00:05"}, {0.f, "00:00"},
        {-400.f, "00:00"}, {std::numeric_limits<float>::quiet_NaN(), "00:00"}, {36000000.f, "10:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeCountUI::GetTimeString(c.ms), c.text) << c.ms;
}

engine::Button* NewButton(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::SceneObject::Create(name, parent)->AddComponent<engine::Button>();
}

class VideoControlsTest : public app_test::VideoTestScene {};

TEST_F(VideoControlsTest, PhonePanel_ShowsWhenTheVideoStartsAndHidesFiveSecondsAfterThePlay) {
    auto* panelObject = engine::SceneObject::Create("PhonePanel");
    auto* group = panelObject->AddComponent<engine::InterfaceGroup>();
    auto* cover = NewButton("Cover");
    auto* panel = panelObject->AddConfigured<app::DisplayPhoneVideoControlsUI>([&](app::DisplayPhoneVideoControlsUI& p) {
        p.button = cover;
        p.experienceManager = video_;
        p.rectToMove = panelObject->AddComponent<engine::InterfaceRect>();
        p.hiddenYPos = -200.f;
    });
    // Starting from alpha 0 lets the later check for 1 prove that showing the panel raised it.
    group->SetAlpha(0);
    OpenStream();
    player_->Raise(video::MediaPlayerEvent::ReadyToPlay);  // started playing: shown
    EXPECT_TRUE(panel->isVisible);
    Advance(0.5f);  // the delayed play schedules the hide
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_NEAR(panelObject->transform().position().y, 0.f, 1e-3f);
    // Opening leads to one play on the first frame, and the ready event to another about 0.5 s
    // later. Now 0.5 + 4.9 = 5.4 s have passed, so a wait counted from the first play would be
    // over; the panel is still up because the later play restarted it.
    Advance(4.9f);
    EXPECT_TRUE(panel->isVisible);
    Advance(0.2f);
    EXPECT_FALSE(panel->isVisible);
    // isVisible turns false when the hide begins, while alpha and position still need this time to
    // reach 0 and -200.
    Advance(0.3f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_NEAR(panelObject->transform().position().y, -200.f, 1e-3f);

    cover->onClick.Invoke();  // a tap shows it, and it hides again later
    EXPECT_TRUE(panel->isVisible);
    Advance(3.f);
    video_->SkipForward();  // a skip starts the wait again
    // 3 + 4 = 7 s have passed since the tap but only 4 since the skip, so the panel is still up
    // only if the skip restarted the five seconds.
    Advance(4.f);
    EXPECT_TRUE(panel->isVisible);
    cover->onClick.Invoke();  // a tap while shown hides it at once
    EXPECT_FALSE(panel->isVisible);
}

TEST_F(VideoControlsTest, GogglesPanel_OpensAndClosesByItsButtonsAndClosingHidesTheReticleLater) {
    auto* root = engine::SceneObject::Create("VRControls");
    auto* panelObject = engine::SceneObject::Create("Panel", &root->transform());
    auto* group = panelObject->AddComponent<engine::InterfaceGroup>();
    auto* rect = panelObject->AddComponent<engine::InterfaceRect>();
    auto* open = NewButton("Open", &root->transform());
    auto* close = NewButton("Close", &root->transform());
    root->AddConfigured<app::DisplayVRVideoControlsUI>([&](app::DisplayVRVideoControlsUI& p) {
        p.openVideoControls = open;
        p.closeVideoControls = close;
        p.canvasGroup = group;
        p.rectToMove = rect;
        p.hiddenYPos = -1.f;
    });
    open->onClick.Invoke();
    Advance(0.3f);
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_TRUE(group->interactable());
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_FALSE(open->sceneObject()->activeSelf());
    EXPECT_TRUE(close->sceneObject()->activeSelf());

    // The reticle is brought up by hand first, so its later disappearance can be put down to the
    // close button.
    reticle_->ActivateReticle();
    close->onClick.Invoke();
    // Input is cut off at the click itself, before the slide has run, so a panel on its way out
    // takes no more presses.
    EXPECT_FALSE(group->interactable());
    EXPECT_TRUE(panelObject->activeSelf());  // until the slide ends
    Advance(0.3f);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_NEAR(panelObject->transform().position().y, -1.f, 1e-3f);
    EXPECT_TRUE(open->sceneObject()->activeSelf());
    EXPECT_FALSE(close->sceneObject()->activeSelf());
    // The reticle hides its display time (2 s) after the panel closed.
    EXPECT_TRUE(reticle_->isReticleVisible);
    // The wait counts from the close click, not from the end of the slide: 0.3 + 1.6 = 1.9 s is
    // still inside the 2 s, and the next 0.2 s brings it to 2.1 s.
    Advance(1.6f);
    EXPECT_TRUE(reticle_->isReticleVisible);
    Advance(0.2f);
    EXPECT_FALSE(reticle_->isReticleVisible);
}

TEST_F(VideoControlsTest, PlayAndPauseButtons_SwapAndDriveTheExperience) {
    OpenStream();
    auto* panel = engine::SceneObject::Create("Panel", &root_->transform());
    auto* play = NewButton("Play", &panel->transform());
    auto* pause = NewButton("Pause", &panel->transform());
    auto* back = NewButton("Back", &panel->transform());
    panel->AddConfigured<app::VideoPlayerControls>([&](app::VideoPlayerControls& c) {
        c.playButton = play;
        c.pauseButton = pause;
        c.skipBackward = back;
    });
    // No frame has run since the component was added, so it must take the paused state from the
    // player while it is being set up, not wait for the next play or pause event.
    EXPECT_TRUE(play->sceneObject()->activeSelf());  // opened without auto-start: paused
    EXPECT_FALSE(pause->sceneObject()->activeSelf());
    play->onClick.Invoke();
    EXPECT_FALSE(player_->paused);
    EXPECT_TRUE(pause->sceneObject()->activeSelf());
    EXPECT_FALSE(play->sceneObject()->activeSelf());
    pause->onClick.Invoke();
    EXPECT_TRUE(player_->paused);
    EXPECT_TRUE(play->sceneObject()->activeSelf());
    // Placing the clock is not recorded as a seek, so the list holds just the button's request:
    // 20000 - 15000 = 5000 ms.
    player_->SetCurrentTime(20000.f);
    back->onClick.Invoke();
    EXPECT_EQ(player_->seeks, std::vector<float>{5000.f});
}

TEST_F(VideoControlsTest, TimeLine_FollowsThePlayerAndDraggingScrubs) {
    auto* ui = engine::SceneObject::Create("TimeLine");
    auto* vrSlider = engine::SceneObject::Create("VRSlider")->AddComponent<engine::Slider>();
    auto* phoneSlider = engine::SceneObject::Create("PhoneSlider")->AddComponent<engine::Slider>();
    auto* current = engine::SceneObject::Create("Current")->AddComponent<engine::Text>();
    auto* total = engine::SceneObject::Create("Total")->AddComponent<engine::Text>();
    auto* time = ui->AddConfigured<TimeCountUI>([&](TimeCountUI& t) {
        t.media = player_;
        t.experienceManager = video_;
        t.vrSlider = vrSlider;
        t.phoneSlider = phoneSlider;
        t.phoneCurrentTimeText = current;
        t.phoneDurationLabel = total;
    });
    EXPECT_EQ(current->text, "00:00");
    // The duration has to be set before the play, because the total label is checked right after
    // it: 80000 ms is 80 s, or 01:20.
    player_->duration = 80000.f;
    OpenStream();
    Step();  // plays
    EXPECT_EQ(total->text, "01:20");
    player_->SetCurrentTime(20000.f);
    Step();
    EXPECT_EQ(current->text, "00:20");
    // The slider value is the played share of the video: 20000 / 80000 = 0.25.
    EXPECT_FLOAT_EQ(vrSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(phoneSlider->value(), 0.25f);

    // The value is set silently, so the seek below comes from ToggleDragging and not from a slider
    // callback. The other slider still stands at 0.25, so a seek to 0.5 x 80000 = 40000 shows that
    // the phone slider is the one being read.
    phoneSlider->SetValueWithoutNotify(0.5f);
    time->ToggleDragging(true);
    EXPECT_EQ(player_->seeks, std::vector<float>{40000.f});
    player_->SetCurrentTime(41000.f);
    Step();
    EXPECT_EQ(current->text, "00:20");  // held while dragging
    phoneSlider->SetValueWithoutNotify(0.75f);
    // During a drag each scrub seeks at once, here to 0.75 x 80000 = 60000 ms, without waiting for
    // the release.
    time->ScrubTimeline();
    EXPECT_EQ(player_->seeks.back(), 60000.f);
    time->ToggleDragging(false);
    player_->SetCurrentTime(61000.f);
    Step();
    EXPECT_EQ(current->text, "01:01");

    player_->duration = 0.f;  // a zero duration leaves the sliders alone
    player_->Raise(video::MediaPlayerEvent::ReadyToPlay);
    // The play that follows a ready event comes half a second late, so 0.6 s makes sure it has run
    // with the zero duration before the check.
    Advance(0.6f);
    EXPECT_FALSE(std::isnan(vrSlider->value()));
}

// Sets up one gaze button in goggles mode that charges for 0.5 s, and counts its clicks. It starts
// out blocked, so a test must let 1.5 s pass before a charge can count.
class VRPlayerButtonTest : public app_test::VideoTestScene {
protected:
    void SetUp() override {
        VideoTestScene::SetUp();
        build_->SetControlType(app::ExperienceControlType::Goggles);
        auto* object = engine::SceneObject::Create("Skip");
        button_ = object->AddComponent<engine::Button>();
        button_->onClick.Add(this, [this] { ++clicks_; });
        fill_ = engine::SceneObject::Create("Charge")->AddComponent<engine::Image>();
        gaze_ = object->AddConfigured<app::VRPlayerButton>([this](app::VRPlayerButton& b) {
            b.loadTime = 0.5f;
            b.loadingImage = fill_;
        });
    }
    // Gaze held on the button for `seconds` of frames.
    void Hold(float seconds) {
        int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            gaze_->OnFocusHeld({});
            Step();
        }
    }
    engine::Button* button_ = nullptr;
    engine::Image* fill_ = nullptr;
    app::VRPlayerButton* gaze_ = nullptr;
    int clicks_ = 0;
};

TEST_F(VRPlayerButtonTest, IsBlockedForOneAndAHalfSecondsAfterEnablingAndAfterEachUse) {
    EXPECT_FALSE(button_->interactable());
    gaze_->OnFocusStart({});
    Hold(1.4f);
    EXPECT_EQ(clicks_, 0);
    // Lets the block run out at 1.4 + 0.15 = 1.55 s without reporting any gaze, so the charge
    // below starts from nothing.
    Advance(0.15f);
    EXPECT_TRUE(button_->interactable());
    Hold(0.3f);
    EXPECT_GT(fill_->fillAmount(), 0.5f);
    // 0.3 s of gaze filled about 0.3 / 0.5 = 0.6 of the image; these 0.25 s take the total to 0.55
    // s, past the load time.
    Hold(0.25f);
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(button_->interactable());
    EXPECT_EQ(fill_->fillAmount(), 0.f);
    Hold(1.4f);  // the gaze stays on it
    EXPECT_EQ(clicks_, 1);
    // About 1.4 + 0.7 = 2.1 s after the first click, the 1.5 s block and a new 0.5 s charge have
    // both fitted in, but not a third click.
    Hold(0.7f);
    EXPECT_EQ(clicks_, 2);
}

TEST_F(VRPlayerButtonTest, ATapCompletesALoadingButtonAndFocusEndClearsTheCharge) {
    Advance(1.6f);
    gaze_->OnFocusStart({});
    Hold(0.1f);
    // The press is scripted for the coming frame, so the following Step is what delivers it. Only
    // about 0.1 of the 0.5 s was charged, so the click can't come from the gaze.
    script_.Pointer(frame() + 1, {10, 10});
    Step();
    EXPECT_EQ(clicks_, 1);

    // The tap counts as a use and blocks the button again, so this wait must come before a new
    // charge.
    Advance(1.6f);
    Hold(0.2f);
    gaze_->OnFocusEnd({});
    EXPECT_EQ(gaze_->currentLoadTime, 0.f);
    EXPECT_EQ(fill_->fillAmount(), 0.f);
    Advance(0.3f);
    EXPECT_NEAR(gaze_->transform().localScale().x, 1.f, 1e-4f);
}

TEST_F(VideoControlsTest, OpenButton_FiresAsTheGazeArrivesOrLeaves) {
    for (bool onStart : {true, false}) {
        auto* button = NewButton(onStart ? "OpenOnStart" : "OpenOnEnd");
        int clicks = 0;
        button->onClick.Add(&clicks, [&clicks] { ++clicks; });
        auto* open = button->sceneObject()->AddConfigured<app::VRPlayerOpenButton>(
            [onStart](app::VRPlayerOpenButton& b) { b.onFocusStart = onStart; });
        Step();
        // Hiding the reticle first makes the visible check below prove that the arriving gaze
        // brings it back, in both settings.
        reticle_->DeactivateReticle(false);
        open->OnFocusStart({});
        EXPECT_EQ(clicks, onStart ? 1 : 0);
        EXPECT_TRUE(reticle_->isReticleVisible);
        // The total is 1 either way: a button that fired on arrival must not fire again on
        // leaving, and the other kind fires just now.
        open->OnFocusEnd({});
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace

namespace {

TEST_F(VideoControlsTest, Captions_ShowUnderTheFlatScreenOrOnAPanelInFrontOfTheView) {
    auto* cameraObject = engine::SceneObject::Create("Camera");
    // The captions component is given no camera, so the scene offers one under the main camera tag
    // for the panel to be placed by.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition({0, 1, 0});
    player_->captionsShown = video::Captions::Parse("WEBVTT\n\n00:01.000 --> 00:03.000\nBreaching\n");
    auto* flat = engine::SceneObject::Create("Flat")->AddComponent<engine::Text>();
    auto* panelText = engine::SceneObject::Create("PanelText")->AddComponent<engine::Text>();
    auto* panel = engine::SceneObject::Create("Panel");
    root_->AddConfigured<app::VideoCaptionsUI>([&](app::VideoCaptionsUI& c) {
        c.media = player_;
        c.experienceManager = video_;
        c.flatCaption = flat;
        c.panelCaption = panelText;
        c.followPanel = panel;
        c.followDistance = 2.f;
        c.followDrop = 0.5f;
    });
    OpenStream();
    // The cue runs from 1000 to 3000 ms: 500 falls before it, while 1500 and the later 2000 fall
    // inside.
    player_->SetCurrentTime(500.f);
    Step();
    EXPECT_FALSE(panel->activeSelf());
    player_->SetCurrentTime(1500.f);
    Step();
    EXPECT_EQ(panelText->text, "Breaching");
    EXPECT_EQ(flat->text, "");
    EXPECT_TRUE(panel->activeSelf());
    // From the camera at (0, 1, 0) the panel goes 2 ahead along z and 0.5 down, which gives (0,
    // 0.5, 2).
    EXPECT_NEAR(glm::distance(panel->transform().position(), engine::Vector3(0, 0.5f, 2)), 0.f, 1e-3f);

    app::AppManager::Instance()->OpenExperience(app::Experience::Menu);
    Step();
    // Leaving the video clears the flat setting, so it must be made after the return to the menu
    // and before the next opening.
    video_->SetUsingFlatVideo(true);
    OpenStream();
    player_->SetCurrentTime(2000.f);
    Step();
    EXPECT_EQ(flat->text, "Breaching");
    EXPECT_EQ(panelText->text, "");
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
