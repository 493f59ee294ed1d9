/*
 * Checks how the video manager opens, plays, skips, fails and returns, with a fake player standing
 * in for playback. A test opens a video through the application manager, raises the player events
 * a real player would send, and steps frames so that the manager's waits can run. Results are read
 * from event counters, the player's recorded path and seeks, the current experience and the gutter
 * requests in calls_. A second fixture covers the tap-operated test panel, which drives the same
 * manager.
 */
#include "app/server/ErrorHandler.h"
#include "app/video/TestVRPlayer.h"
#include "app/video/VRSimpleVideoExperienceManager.h"
#include "tests/app/video/VideoTestScene.h"

#include <gtest/gtest.h>

namespace {

using app::Experience;
using app::ExperienceControlType;
using video::MediaPlayerEvent;

class VideoExperienceTest : public app_test::VideoTestScene {
protected:
    // The base set-up must run first, because it creates the manager whose events are counted
    // here.
    void SetUp() override {
        VideoTestScene::SetUp();
        video_->onVideoPlay.Add(this, [this] { ++plays_; });
        video_->onVideoStartedPlaying.Add(this, [this] { ++startedPlaying_; });
        video_->onVideoSkipped.Add(this, [this] { ++skips_; });
        video_->onVideoStopped.Add(this, [this] { ++stops_; });
    }
    int plays_ = 0, startedPlaying_ = 0, skips_ = 0, stops_ = 0;
};

TEST_F(VideoExperienceTest, Open_OpensTheAddressWithoutAutoStartAndShowsTheBufferingIndicator) {
    OpenStream("http://127.0.0.1:1/media/a.m3u8?expires=1&signature=ab");
    EXPECT_TRUE(root_->activeSelf());
    EXPECT_EQ(player_->path, "http://127.0.0.1:1/media/a.m3u8?expires=1&signature=ab");
    EXPECT_TRUE(player_->paused);  // opened without auto-start
    EXPECT_EQ(player_->stereoPacking(), video::StereoPacking::TopBottom);
    EXPECT_TRUE(phoneBuffering_->activeSelf());
    EXPECT_FALSE(vrBuffering_->activeSelf());
    // Exactly one request is expected: opening hides the gutter once and does not bring it back.
    EXPECT_EQ(calls_, std::vector<std::string>{"gutter off"});
}

TEST_F(VideoExperienceTest, AStoredFile_OpensItsPathAtItsLocation) {
    video_->SetVideoData("Videos/reef.mp4", video::FileLocation::StreamingAssets, video::StereoPacking::None,
                         video::AlphaPacking::None);
    // The address is set last and still loses: with a stored location the manager opens the file
    // path from SetVideoData, and uses the address just for AbsolutePathOrUrl.
    video_->SetVideo_URL("http://ignored");
    app::AppManager::Instance()->OpenExperience(Experience::VRVideoPlayer);
    EXPECT_EQ(player_->path, "Videos/reef.mp4");
    EXPECT_EQ(player_->location, video::FileLocation::StreamingAssets);
}

// There are two separate ways to a play. The wait routine plays at the end of the first frame if
// the player can, and the ready event plays again half a second later, so one opening may raise
// onVideoPlay twice; listeners must cope with that.
TEST_F(VideoExperienceTest, PlayableAtOnce_TheWaitRoutineAndTheReadyEventEachPlay) {
    OpenStream();
    EXPECT_EQ(plays_, 0);
    Step();  // the wait routine looks at the end of the frame
    EXPECT_EQ(plays_, 1);
    EXPECT_FALSE(player_->paused);
    player_->Raise(MediaPlayerEvent::ReadyToPlay);
    // This event is raised at once, while the play belonging to it is still half a second away:
    // none at 0.45 s, there at 0.55 s.
    EXPECT_EQ(startedPlaying_, 1);
    Advance(0.45f);
    EXPECT_EQ(plays_, 1);
    Advance(0.1f);
    EXPECT_EQ(plays_, 2);
}

// No ready event is raised here, so the single play can only come from the polling. The ten extra
// frames show that the routine ends after its play and does not repeat it.
TEST_F(VideoExperienceTest, NotPlayableYet_TheWaitRoutinePollsUntilItIs) {
    player_->canPlay = false;
    OpenStream();
    Steps(30);
    EXPECT_EQ(plays_, 0);
    player_->canPlay = true;
    Step();
    EXPECT_EQ(plays_, 1);
    Steps(10);
    EXPECT_EQ(plays_, 1);
}

TEST_F(VideoExperienceTest, Skips_AskFifteenSecondsEitherWayFromTheCurrentTime) {
    OpenStream();
    player_->SetCurrentTime(10000.f);
    video_->SkipBackward();
    // The clock is put back so that the second skip also starts from 10 s, whatever the first seek
    // did to it.
    player_->SetCurrentTime(10000.f);
    video_->SkipForward();
    // 10000 - 15000 = -5000 is handed on as it is: the manager does not clamp to the start of the
    // video.
    EXPECT_EQ(player_->seeks, (std::vector<float>{-5000.f, 25000.f}));
    EXPECT_EQ(skips_, 2);
}

// The anatomy scenes and the menu are returned to as asked. The quiz is not a valid return target,
// so it ends in the menu, and the reticle state follows the experience that really opens.
TEST_F(VideoExperienceTest, Finishing_ReturnsToTheAnatomySceneItCameFromOrElseTheMenu) {
    using State = app::VRReticle::ReticleExperienceState;
    struct Case {
        Experience returnTo;
        Experience opens;
        State reticleState;
    };
    const Case cases[] = {
        {Experience::Anatomy_Shark, Experience::Anatomy_Shark, State::Anatomy},
        {Experience::Anatomy_Humpback, Experience::Anatomy_Humpback, State::Anatomy},
        {Experience::Menu, Experience::Menu, State::Menu},
        {Experience::Quiz, Experience::Menu, State::Menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(app::ExperienceName(c.returnTo));
        video_->SetReturnExperience(c.returnTo);
        OpenStream();
        // Drops the request to hide the gutter made by the opening, so that the list holds just
        // what finishing asks for.
        calls_.clear();
        // Set to a state none of the cases expects, so a reticle left untouched would fail the
        // check.
        reticle_->currentState = State::VRPlayer;
        player_->Raise(MediaPlayerEvent::FinishedPlaying);
        Step();
        EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), c.opens);
        EXPECT_EQ(calls_, std::vector<std::string>{"gutter on"});
        EXPECT_EQ(reticle_->currentState, c.reticleState);
        EXPECT_FALSE(root_->activeSelf());
        EXPECT_FALSE(player_->open);
    }
}

TEST_F(VideoExperienceTest, BufferingIndicator_FollowsTheModeAtTheMomentOfEachCall) {
    OpenStream();
    player_->Raise(MediaPlayerEvent::FinishedBuffering);
    EXPECT_FALSE(phoneBuffering_->activeSelf());
    player_->Raise(MediaPlayerEvent::Stalled);
    EXPECT_TRUE(phoneBuffering_->activeSelf());

    // Changing the mode moves no indicator by itself; the next event picks its target by the new
    // mode. A mode change in the middle of buffering therefore leaves the old indicator on.
    build_->SetControlType(ExperienceControlType::Goggles);
    player_->Raise(MediaPlayerEvent::StartedBuffering);
    EXPECT_TRUE(vrBuffering_->activeSelf());
    player_->Raise(MediaPlayerEvent::Unstalled);
    EXPECT_FALSE(vrBuffering_->activeSelf());
    EXPECT_TRUE(phoneBuffering_->activeSelf());  // the old mode's stays as it was

    struct Case {
        MediaPlayerEvent event;
        bool shown;
    };
    // Shown and hidden alternate, beginning from hidden, so each event has to change the state and
    // an ignored one would be noticed.
    for (Case c : {Case{MediaPlayerEvent::StartedBuffering, true}, Case{MediaPlayerEvent::Started, false},
                   Case{MediaPlayerEvent::Stalled, true}, Case{MediaPlayerEvent::FinishedBuffering, false}}) {
        player_->Raise(c.event);
        EXPECT_EQ(vrBuffering_->activeSelf(), c.shown) << static_cast<int>(c.event);
    }
}

TEST_F(VideoExperienceTest, FlatDisplay_ShowsOnlyForAnOpeningThatAskedForIt) {
    video_->SetUsingFlatVideo(true);
    OpenStream();
    EXPECT_TRUE(flatDisplay_->activeSelf());
    // Leaving ends the flat request, which is why the second opening below, made without asking
    // again, has no flat display.
    app::AppManager::Instance()->OpenExperience(Experience::Menu);
    Step();
    EXPECT_FALSE(video_->UsingFlatVideo());
    EXPECT_FALSE(flatDisplay_->activeSelf());
    EXPECT_GE(stops_, 1);

    OpenStream();
    EXPECT_FALSE(flatDisplay_->activeSelf());
}

TEST_F(VideoExperienceTest, SetVideoData_ClearsTheLabels) {
    auto* title = engine::SceneObject::Create("Title")->AddComponent<engine::Text>();
    auto* place = engine::SceneObject::Create("Place")->AddComponent<engine::Text>();
    video_->videoTitleLabel = title;
    video_->videoLocationLabel = place;
    // Details must be set after SetVideoData, since that call empties both labels, as the second
    // half shows.
    video_->SetVideoDetails("Humpbacks", "Tonga");
    EXPECT_EQ(title->text, "Humpbacks");
    video_->SetVideoData("b.mp4", video::FileLocation::PersistentData, video::StereoPacking::None,
                         video::AlphaPacking::None);
    EXPECT_EQ(title->text, "");
    EXPECT_EQ(place->text, "");
}

TEST_F(VideoExperienceTest, ReticleSetup_FollowsTheControlType) {
    using State = app::VRReticle::ReticleExperienceState;
    auto* simple = root_->AddComponent<app::VRSimpleVideoExperienceManager>();
    // Input is turned off and the reticle on, the opposite of what opening in phone mode should
    // leave behind.
    gaze_->SetAllowInput(false);
    reticle_->ActivateReticle();
    OpenStream();
    EXPECT_TRUE(gaze_->AllowInput());
    EXPECT_EQ(reticle_->currentState, State::Menu);
    EXPECT_FALSE(reticleRoot_->activeSelf());
    EXPECT_FALSE(reticle_->isReticleVisible);

    // The running experience reacts inside this call, with no frame in between.
    build_->SetControlType(ExperienceControlType::Goggles);
    EXPECT_EQ(reticle_->currentState, State::VRPlayer);
    EXPECT_TRUE(reticleRoot_->activeSelf());
    EXPECT_TRUE(reticle_->isReticleVisible);

    simple->SetEnabled(false);  // no longer follows the mode
    // Neither mode sets this state, so it survives the mode change only if the disabled component
    // has stopped listening.
    reticle_->SetReticleExperience(State::Other);
    build_->SetControlType(ExperienceControlType::Phone);
    EXPECT_EQ(reticle_->currentState, State::Other);
}

// Adds the tap-operated panel with its two markers: On is active while the panel is shown, Off
// while it is hidden.
class TestPanelTest : public app_test::VideoTestScene {
protected:
    void SetUp() override {
        VideoTestScene::SetUp();
        panel_ = engine::SceneObject::Create("TestPanel");
        on_ = engine::SceneObject::Create("On");
        off_ = engine::SceneObject::Create("Off");
        test_ = engine::SceneObject::Create("TestPlayer")->AddConfigured<app::TestVRPlayer>([this](app::TestVRPlayer& t) {
            t.videoPlayer = video_;
            t.testUIObject = panel_;
            t.testButtonON = on_;
            t.testButtonOFF = off_;
        });
        Step();  // the first frame hides the panel the scene shows
    }
    engine::SceneObject *panel_ = nullptr, *on_ = nullptr, *off_ = nullptr;
    app::TestVRPlayer* test_ = nullptr;
};

TEST_F(TestPanelTest, ThreeTapsWithinTheResetTime_ToggleThePanel) {
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_TRUE(off_->activeSelf());
    test_->TestButtonTap();
    // The taps fall at 0, 0.5 and 1 s. The third toggles the panel and sets the count back to 0,
    // so the next toggle needs three new taps.
    Advance(0.5f);
    test_->TestButtonTap();
    Advance(0.5f);
    test_->TestButtonTap();
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_TRUE(on_->activeSelf());
    EXPECT_FALSE(off_->activeSelf());
    EXPECT_EQ(test_->screenTaps, 0);
}

TEST_F(TestPanelTest, APauseLongerThanTheResetTime_StartsTheCountAgain) {
    test_->TestButtonTap();
    test_->TestButtonTap();
    // The two earlier taps are forgotten here. If they still counted, the first tap after the
    // pause would already open the panel.
    Advance(1.6f);
    EXPECT_EQ(test_->screenTaps, 0);
    test_->TestButtonTap();
    test_->TestButtonTap();
    EXPECT_FALSE(panel_->activeSelf());
    test_->TestButtonTap();
    EXPECT_TRUE(panel_->activeSelf());
}

TEST_F(TestPanelTest, PlayTestVideo_OpensTheTypedAddressAtOnce) {
    // A video is already open, so the test also shows that the typed address replaces it without
    // leaving the experience first.
    OpenStream();
    auto* field = engine::SceneObject::Create("Field")->AddComponent<engine::InputField>();
    field->SetText("http://127.0.0.1:1/x.mp4");
    test_->inputField = field;
    test_->PlayTestVideo();
    EXPECT_EQ(video_->Video_URL(), "http://127.0.0.1:1/x.mp4");
    EXPECT_EQ(player_->path, "http://127.0.0.1:1/x.mp4");
    EXPECT_EQ(video_->ReturnExperience(), Experience::Menu);
}

}  // namespace

namespace {

// Both kinds of failure must end alike: one message, back to the menu, video scene off. The exact
// list comparison also catches a message sent twice.
TEST_F(VideoExperienceTest, AVideoThatFails_ShowsTheErrorMessageAndReturns) {
    std::vector<std::string> messages;
    app::ErrorHandler::OnShowErrorEvent().Add(this, [&messages](int, std::string m) { messages.push_back(m); });
    // The refused case comes second because refuseOpen is never set back, and would spoil an
    // opening made after it.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "open refused" : "error event");
        messages.clear();
        if (refused) {
            video_->SetVideo_URL("");  // the player refuses an empty path
            video_->SetVideoData("", video::FileLocation::AbsolutePathOrUrl, video::StereoPacking::None,
                                 video::AlphaPacking::None);
            player_->refuseOpen = true;
            app::AppManager::Instance()->OpenExperience(Experience::VRVideoPlayer);
        } else {
            OpenStream();
            player_->Raise(MediaPlayerEvent::Error);
        }
        Steps(2);
        EXPECT_EQ(messages, std::vector<std::string>{app::VRVideoPlayerManager::VIDEO_FAILED_MESSAGE});
        EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
        EXPECT_FALSE(root_->activeSelf());
    }
    // The event is reached through a static call and the listener writes to a local vector, so it
    // must be removed before that vector goes away.
    app::ErrorHandler::OnShowErrorEvent().Remove(this);
}

}  // namespace
