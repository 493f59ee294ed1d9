// The video experience in the running app's scenes: a video button of the menu stand-in opens
// the embedded server's sample, which plays on the sphere and returns to the menu at its end.
#include "app/menu/OpeningVideo.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/ExperienceCamera.h"
#include "app/video/VRVideoPlayerManager.h"
#include "app/screens/SupportScreens.h"
#include "app/video/VideoCaptionsUI.h"
#include "content/Content.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/video.h"
#include "server/MediaSeeder.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono_literals;
using app::Experience;

class VideoSceneTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        content::RegisterContent();
        EngineTest::SetUp();
        ASSERT_TRUE(tidewander::server::MediaSeeder::WriteSamples(data_ / "stand-in-server/media"));
        engine::SceneManager::LoadScene(content::kFirstScene);
        Steps(30);  // the start-up pairing loads its scenes one after another
        ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
        engine::SceneObject::FindObjectOfType<app::OpeningVideo>()->FinishOpeningVideo();  // skipped
        video_ = engine::SceneObject::FindObjectOfType<app::VRVideoPlayerManager>(true);
        ASSERT_NE(video_, nullptr);
        player_ = dynamic_cast<video::FfmpegMediaPlayer*>(video_->media.get());
        ASSERT_NE(player_, nullptr);
    }
    void Press(const char* button) {
        engine::SceneObject* o = engine::SceneObject::Find(button);
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<engine::Button>()->onClick.Invoke();
        // The menu world shrinks away before the menu closes and the video opens.
        for (int i = 0; i < 60 && app::AppManager::Instance()->CurrentExperience() == Experience::Menu; ++i) Step();
    }
    // Frames until the experience changes back, each once the decoder has caught up.
    void PlayThrough(int frames = 600) {
        for (int i = 0; i < frames && app::AppManager::Instance()->CurrentExperience() == Experience::VRVideoPlayer; ++i) {
            if (player_->isActiveAndEnabled()) player_->WaitUntilBuffered(10s);
            Step();
        }
    }
    bool FlatShown() const { return video_->phoneVideoDisplay->activeSelf(); }
    video::FfmpegMediaPlayer* player_ = nullptr;
    app::VRVideoPlayerManager* video_ = nullptr;
};

TEST_F(VideoSceneTest, The360Button_PlaysTheSampleOnTheSphereAndReturnsToTheMenu) {
    engine::SceneObject* buttons = engine::SceneObject::Find("VideoButtons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->activeInHierarchy());
    Press("Sample_360Button");
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::VRVideoPlayer);
    EXPECT_FALSE(buttons->activeInHierarchy());
    for (int i = 0; i < 200 && player_->framesShown() < 30; ++i) {
        player_->WaitUntilBuffered(10s);
        Step();
    }
    EXPECT_TRUE(player_->CanPlay());
    EXPECT_FALSE(player_->IsPaused());
    auto* sphere = engine::SceneObject::Find("VideoSphere")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(sphere->propertyBlock().GetTexture("_MainTex"), player_->texture());
    EXPECT_FALSE(FlatShown());
    auto* captions = engine::SceneObject::FindObjectOfType<app::VideoCaptionsUI>();
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->panelCaption->text, "A test card all around you");  // the seeded captions

    PlayThrough();
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
    EXPECT_TRUE(buttons->activeInHierarchy());
    EXPECT_FALSE(player_->IsVideoOpen());
}

TEST_F(VideoSceneTest, TheFlatButton_ShowsTheFlatDisplayAndASecondVideoAlsoReturns) {
    Press("Sample_360Button");
    PlayThrough();
    Press("Sample_FlatButton");
    EXPECT_TRUE(FlatShown());
    PlayThrough();
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
    EXPECT_FALSE(FlatShown());
}

}  // namespace

namespace {

TEST_F(VideoSceneTest, AMissingSample_ReturnsToTheMenuWithoutHanging) {
    std::filesystem::remove(data_ / "stand-in-server/media/Sample_360.mp4");
    Press("Sample_360Button");
    PlayThrough(100);
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), Experience::Menu);
    EXPECT_FALSE(player_->IsVideoOpen());
}

}  // namespace

namespace {

TEST_F(VideoSceneTest, InGoggles_GazingAtTheControlsButtonOpensTheGogglesPanel) {
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Goggles);
    Press("Sample_360Button");
    Steps(3);
    engine::Transform* panelTransform = video_->transform().Find("GogglesUI/GogglesControls/GogglesPanel");
    ASSERT_NE(panelTransform, nullptr);
    engine::SceneObject* panel = panelTransform->sceneObject();
    EXPECT_FALSE(panel->activeSelf());
    // Look down at the button below the eyes: the gaze arrives and it fires.
    engine::SceneObject* open = engine::SceneObject::Find("OpenControls");
    ASSERT_NE(open, nullptr);
    engine::Vector3 eye = engine::SceneObject::FindObjectOfType<app::ExperienceCamera>()->transform().position();
    engine::Vector3 toButton = open->transform().position() - eye;
    script_.Attitude(frame() + 1, {glm::degrees(std::atan2(-toButton.y, toButton.z)), 0, 0});
    Steps(5);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace

namespace {

TEST_F(VideoSceneTest, BackButton_LeavesTheVideoForTheMenuBeforeItEnds) {
    Press("Sample_360Button");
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
    Press("Sample_FlatButton");
    Steps(3);
    player_->SetVolume(1.f);
    auto* slider = engine::SceneObject::Find("VideoMenu/Volume")->GetComponent<engine::Slider>();
    struct VolumeStep {
        const char* button;
        float volume;
    };
    const VolumeStep volumeSteps[] = {{"VolumeUp", 1.f}, {"VolumeDown", 0.9f}, {"VolumeDown", 0.8f}, {"VolumeUp", 0.9f}};
    for (const VolumeStep& v : volumeSteps) {
        Press(v.button);
        EXPECT_NEAR(player_->volume(), v.volume, 1e-5f) << v.button;
        EXPECT_NEAR(slider->value(), v.volume, 1e-5f);
    }

    Press("VideoSettings");
    EXPECT_EQ(engine::SceneObject::Find("VideoMenu"), nullptr) << "the menu gives way to its settings";
    engine::SceneObject* dark = video_->transform().Find("FlatDisplay/FlatRoom")->sceneObject();
    engine::SceneObject* iceberg = video_->transform().Find("FlatDisplay/Iceberg")->sceneObject();
    struct Background {
        const char* button;
        bool dark, iceberg;
    };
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
