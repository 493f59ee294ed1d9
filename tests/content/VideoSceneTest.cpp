// The video experience in the running app's scenes: the menu world's video panels get a signed
// address from the stand-in server for the signed-in user, and the sample plays on the sphere
// (or the flat display) and returns to the menu at its end.
#include "app/menu/OpeningVideo.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/ExperienceCamera.h"
#include "app/menu/ExperienceLoadButton.h"
#include "app/server/AccountManager.h"
#include "app/server/AppPlatformServices.h"
#include "app/server/TidewanderServer.h"
#include "app/video/VRVideoPlayerManager.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/OnboardingScreens.h"
#include "app/screens/SupportScreens.h"
#include "content/Content.h"
#include "platform/ar.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/video.h"
#include "server/StandInServer.h"
#include "tests/support/EngineTest.h"

#include <sodium.h>

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono_literals;
using app::Experience;

// Runs the app against a real local server and a real decoder, so two clocks are involved:
// simulated frames, and the actual time that requests and decoding take. The helpers wait in real
// time for the latter before they step on. Each test starts in the menu, in Phone mode and signed
// in.
class VideoSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        content::RegisterContent();
        tidewander::server::ServerConfig config;
        // Port 0 lets the system pick a free port, so the address is known only after Start and is
        // read from the server below.
        config.port = 0;
        config.dataFolder = serverData_.path();
        // The lowest hashing costs that libsodium accepts keep seeding and signing in quick. They
        // have to be set before Start, which takes the config.
        config.passwordOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
        config.passwordMemLimit = crypto_pwhash_MEMLIMIT_MIN;
        server_.Start(config);
        ASSERT_TRUE(server_.Seed());  // the demo account and the test-pattern samples
        // Set before the engine starts, so that requests made during start-up already go to the
        // local server.
        app::TidewanderServer::SetLocalServerURL(server_.BaseUrl());
        EngineTest::SetUp();
        ar::Start({});
        engine::SceneManager::LoadScene(content::kFirstScene);
        Steps(30);  // the start-up pairing loads its scenes one after another
        ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
        engine::SceneObject::FindObjectOfType<app::OpeningVideo>()->FinishOpeningVideo();  // skipped
        // The onboarding ends with the user's choice of Phone: the menu's world grows on the cube.
        app::MenuUIController::Instance()->ReturnToDisplayMenu();
        app::MenuUIController::Instance()->GetScreen(app::ScreenID::displayMode)->GetComponent<app::Screen_DisplayMode>()
            ->ChoosePhoneExperience();
        Advance(0.5f);
        // The panels get their video addresses for a signed-in user, so this has to come before a
        // test opens one.
        SignIn(config.demoEmail, config.demoPassword);
        // The video experience is still closed here, so inactive objects are included in the
        // search.
        video_ = engine::SceneObject::FindObjectOfType<app::VRVideoPlayerManager>(true);
        ASSERT_NE(video_, nullptr);
        // The tests use the decoder's own waiting and frame counting, so another kind of player
        // gives null and stops the set-up at the next line.
        player_ = dynamic_cast<video::FfmpegMediaPlayer*>(video_->media.get());
        ASSERT_NE(player_, nullptr);
    }
    // The app goes down first, while its server still answers. The address override is then
    // cleared, so it does not leak into another test, and the server stops last.
    void TearDown() override {
        EngineTest::TearDown();
        app::TidewanderServer::SetLocalServerURL("");
        server_.Stop();
    }
    // Waits up to 20 real seconds for open requests to end, then runs one frame. Answers have
    // reached their callbacks when this returns, which SignIn and OpenPanel rely on.
    void AwaitAnswers() {
        ASSERT_TRUE(app::AppPlatformServices::Http().WaitUntilIdle(20s));
        Step();
    }
    // The callback writes to a local variable by reference, so the answer must arrive before this
    // function returns. A refused login leaves the key empty and fails the check.
    void SignIn(const std::string& email, const std::string& password) {
        std::string key;
        app::TidewanderServer::UserLogin(email, password, [&](auto&, bool success, auto&, auto& token, int) {
            if (success) key = token;
        });
        AwaitAnswers();
        ASSERT_FALSE(key.empty());
        app::AccountManager::Instance()->SetAccountDetails("Demo Diver", email, key);
        app::AccountManager::Instance()->SetIsLoggedIn(true);
    }
    // Completes the menu panel `name` as a dwell would; its address arrives and the video opens.
    void OpenPanel(const char* name) {
        // Back from a video, the world grows again before its panels show.
        for (int i = 0; i < 120 && !engine::SceneObject::Find(name); ++i) Step();
        engine::SceneObject* panel = engine::SceneObject::Find(name);
        ASSERT_NE(panel, nullptr) << name;
        // Calls the end of the gaze directly, so no dwell time has to be simulated. The request
        // for the address starts here and is awaited on the next line.
        panel->GetComponent<app::ExperienceLoadButton>()->OnFocusComplete();
        AwaitAnswers();
        // The menu world shrinks away before the menu closes and the video opens.
        for (int i = 0; i < 60 && app::AppManager::Instance()->CurrentExperience() == Experience::Menu; ++i) Step();
    }
    // Invokes the click event itself, without a pointer. The button must be active, as the search
    // by name does not return hidden objects.
    void Press(const char* button) {
        engine::SceneObject* o = engine::SceneObject::Find(button);
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Frames until the experience changes back, each once the decoder has caught up.
    void PlayThrough(int frames = 600) {
        // Also ends after the given number of frames, so a video that never finishes is caught by
        // the caller's check on the experience. Without the wait for the buffer, simulated frames
        // would run ahead of the decoder.
        for (int i = 0; i < frames && app::AppManager::Instance()->CurrentExperience() == Experience::VRVideoPlayer; ++i) {
            if (player_->isActiveAndEnabled()) player_->WaitUntilBuffered(10s);
            Step();
        }
    }
    bool FlatShown() const { return video_->phoneVideoDisplay->activeSelf(); }
    // Declared before the server, so it is destroyed after it: the data folder outlives the server
    // that uses it.
    testing_support::TempFolder serverData_;
    tidewander::server::StandInServer server_;
    video::FfmpegMediaPlayer* player_ = nullptr;
    app::VRVideoPlayerManager* video_ = nullptr;
};

TEST_F(VideoSceneTest, The360Panel_PlaysTheSampleOnTheSphereAndReturnsToTheMenu) {
    engine::SceneObject* panel = engine::SceneObject::Find("Panel_Video360");
    ASSERT_NE(panel, nullptr);
    OpenPanel("Panel_Video360");
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::VRVideoPlayer);
    EXPECT_NE(video_->Video_URL().find("Sample_360.m3u8?expires="), std::string::npos) << video_->Video_URL();
    // Continues until 30 frames have been shown, so the checks below see a video in full play and
    // not just an opened one. The cap of 200 steps ends the loop if playback stalls.
    for (int i = 0; i < 200 && player_->framesShown() < 30; ++i) {
        player_->WaitUntilBuffered(10s);
        Step();
    }
    EXPECT_TRUE(player_->CanPlay());
    EXPECT_FALSE(player_->IsPaused());
    auto* sphere = engine::SceneObject::Find("VideoSphere")->GetComponent<engine::MeshRenderer>();
    // The sphere must show the very texture the player draws into, set through the renderer's
    // property block.
    EXPECT_EQ(sphere->propertyBlock().GetTexture("_MainTex"), player_->texture());
    EXPECT_FALSE(FlatShown());

    PlayThrough();
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
    EXPECT_FALSE(player_->IsVideoOpen());
}

// The first video is played to its end so that the second opens in an already used player. It also
// has to replace the sphere with the flat display.
TEST_F(VideoSceneTest, TheFlatPanel_ShowsTheFlatDisplayInPhoneModeAndASecondVideoAlsoReturns) {
    OpenPanel("Panel_Video360");
    PlayThrough();
    OpenPanel("Panel_VideoFlat");
    EXPECT_TRUE(FlatShown());
    PlayThrough();
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
    EXPECT_FALSE(FlatShown());
}

}  // namespace

namespace {

// The names to delete start with "Sample_360_", with the last underscore, so "Sample_360.m3u8"
// itself stays. The address is therefore granted and the failure comes only once the player opens
// the stream. 100 frames must be enough to give up.
TEST_F(VideoSceneTest, AMissingStream_ReturnsToTheMenuWithoutHanging) {
    // The master playlist is signed, but the variants it names are gone.
    for (const auto& entry : std::filesystem::directory_iterator(server_.MediaFolder()))
        if (entry.path().filename().string().starts_with("Sample_360_")) std::filesystem::remove(entry.path());
    OpenPanel("Panel_Video360");
    PlayThrough(100);
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
    EXPECT_FALSE(player_->IsVideoOpen());
}

}  // namespace

namespace {

TEST_F(VideoSceneTest, InGoggles_GazingAtTheControlsButtonOpensTheGogglesPanel) {
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Goggles);
    OpenPanel("Panel_Video360");
    Steps(3);
    // The path lookup on the transform also finds inactive children, which is needed because the
    // panel starts out hidden.
    engine::Transform* panelTransform = video_->transform().Find("GogglesUI/GogglesControls/GogglesPanel");
    ASSERT_NE(panelTransform, nullptr);
    engine::SceneObject* panel = panelTransform->sceneObject();
    EXPECT_FALSE(panel->activeSelf());
    // Look down at the button below the eyes: the gaze arrives and it fires.
    engine::SceneObject* open = engine::SceneObject::Find("OpenControls");
    ASSERT_NE(open, nullptr);
    engine::Vector3 eye = engine::SceneObject::FindObjectOfType<app::ExperienceCamera>()->transform().position();
    engine::Vector3 toButton = open->transform().position() - eye;
    // Turns the offset to the button into a pitch, where positive looks down: one unit below and
    // one ahead gives atan2(1, 1), or 45 degrees. Yaw stays 0, so the button has to lie straight
    // ahead of the eyes.
    script_.Attitude(frame() + 1, {glm::degrees(std::atan2(-toButton.y, toButton.z)), 0, 0});
    Steps(5);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace

namespace {

TEST_F(VideoSceneTest, BackButton_LeavesTheVideoForTheMenuBeforeItEnds) {
    OpenPanel("Panel_Video360");
    // Five frames are far from the end of the sample, so the return to the menu can be put down to
    // the button.
    Steps(5);
    ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::VRVideoPlayer);
    engine::SceneObject* back = engine::SceneObject::Find("BackButton");
    ASSERT_NE(back, nullptr);
    back->GetComponent<engine::Button>()->onClick.Invoke();
    for (int i = 0; i < 60 && app::AppManager::Instance()->CurrentExperience() != Experience::Menu; ++i) Step();
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
    EXPECT_FALSE(player_->IsVideoOpen());
}

TEST_F(VideoSceneTest, VideoMenu_StepsTheVolumeAndItsSettingsSwitchTheFlatBackground) {
    OpenPanel("Panel_VideoFlat");
    Steps(3);
    // A known start is needed, since the expected values below build on one another.
    player_->SetVolume(1.f);
    auto* slider = engine::SceneObject::Find("VideoMenu/Volume")->GetComponent<engine::Slider>();
    struct VolumeStep {
        const char* button;
        float volume;
    };
    // Each press moves the volume by 0.1 and the top is 1: up from 1.0 stays at 1.0, down gives
    // 0.9 and then 0.8, and up gives 0.9 again. The order of the rows matters.
    const VolumeStep volumeSteps[] = {{"VolumeUp", 1.f}, {"VolumeDown", 0.9f}, {"VolumeDown", 0.8f}, {"VolumeUp", 0.9f}};
    for (const VolumeStep& v : volumeSteps) {
        Press(v.button);
        EXPECT_NEAR(player_->volume(), v.volume, 1e-5f) << v.button;
        // The slider must follow the buttons. The small tolerance allows for rounding when steps
        // of 0.1 are added up.
        EXPECT_NEAR(slider->value(), v.volume, 1e-5f);
    }

    Press("VideoSettings");
    EXPECT_EQ(engine::SceneObject::Find("VideoMenu"), nullptr) << "the menu gives way to its settings";
    // Both are fetched through the transform, since either may be inactive at this point and a
    // search by name would miss it.
    engine::SceneObject* dark = video_->transform().Find("FlatDisplay/FlatRoom")->sceneObject();
    engine::SceneObject* iceberg = video_->transform().Find("FlatDisplay/Iceberg")->sceneObject();
    struct Background {
        const char* button;
        bool dark, iceberg;
    };
    // At most one background shows at a time. The rows run in order, so the second also proves
    // that the iceberg is put away, and the last that the dark room is.
    const Background backgrounds[] = {{"IcebergBackground", false, true}, {"DarkBackground", true, false}, {"NoBackground", false, false}};
    for (const Background& b : backgrounds) {
        Press(b.button);
        EXPECT_EQ(dark->activeSelf(), b.dark) << b.button;
        EXPECT_EQ(iceberg->activeSelf(), b.iceberg) << b.button;
    }
    Press("SettingsBack");
    EXPECT_NE(engine::SceneObject::Find("VideoMenu"), nullptr);
    EXPECT_EQ(engine::SceneObject::Find(app::MainMenuUI::kSettingsMenu), nullptr);
}

}  // namespace
