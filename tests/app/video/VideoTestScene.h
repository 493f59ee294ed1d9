#pragma once
// The video experience on a fake player, with an application manager, the build settings and
// the experiences a video returns to, and a record of what it asked of the reticle and gutter.
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/video/VRVideoPlayerManager.h"
#include "app/video/VideoCollaborators.h"
#include "tests/app/core/TestExperience.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeMediaPlayer.h"

#include <string>
#include <vector>

namespace app_test {

class VideoTestScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        build_ = engine::SceneObject::Create("BuildSetup")->AddComponent<app::BuildSetup>();
        engine::SceneObject::Create("AppManager")->AddComponent<app::AppManager>();
        menu_ = AddExperience(app::Experience::Menu);
        shark_ = AddExperience(app::Experience::Anatomy_Shark);
        humpback_ = AddExperience(app::Experience::Anatomy_Humpback);

        auto& around = app::VideoCollaborators::Get();
        around.setReticleExperience = [this](app::ReticleState s) { calls_.push_back("state " + std::to_string(int(s))); };
        around.activateReticle = [this] { calls_.push_back("activate"); };
        around.deactivateReticle = [this](bool delay) { calls_.push_back(delay ? "deactivate later" : "deactivate"); };
        around.setGazeInputAllowed = [this](bool allow) { calls_.push_back(allow ? "gaze on" : "gaze off"); };
        around.showGutter = [this](bool show) { calls_.push_back(show ? "gutter on" : "gutter off"); };

        root_ = engine::SceneObject::Create("VideoExperience");
        phoneBuffering_ = engine::SceneObject::Create("PhoneBuffering");
        vrBuffering_ = engine::SceneObject::Create("VRBuffering");
        flatDisplay_ = engine::SceneObject::Create("FlatDisplay");
        player_ = root_->AddComponent<testing_support::FakeMediaPlayer>();
        video_ = root_->AddConfigured<app::VRVideoPlayerManager>([this](app::VRVideoPlayerManager& m) {
            m.media = player_;
            m.phoneBufferingUI = phoneBuffering_;
            m.vrBufferingUI = vrBuffering_;
            m.phoneVideoDisplay = flatDisplay_;
        });
    }

    TestExperience* AddExperience(app::Experience e) {
        return engine::SceneObject::Create(std::string(app::ExperienceName(e)))->AddConfigured<TestExperience>(
            [e](TestExperience& t) { t.experience = e; });
    }

    // Opens a streamed video through the application manager, as a video button does.
    void OpenStream(const std::string& url = "http://127.0.0.1:1/media/a.m3u8") {
        video_->SetVideoData("a.m3u8", video::FileLocation::AbsolutePathOrUrl, video::StereoPacking::TopBottom,
                             video::AlphaPacking::None);
        video_->SetVideo_URL(url);
        app::AppManager::Instance()->OpenExperience(app::Experience::VRVideoPlayer);
    }

    app::BuildSetup* build_ = nullptr;
    TestExperience* menu_ = nullptr;
    TestExperience* shark_ = nullptr;
    TestExperience* humpback_ = nullptr;
    engine::SceneObject* root_ = nullptr;
    engine::SceneObject* phoneBuffering_ = nullptr;
    engine::SceneObject* vrBuffering_ = nullptr;
    engine::SceneObject* flatDisplay_ = nullptr;
    testing_support::FakeMediaPlayer* player_ = nullptr;
    app::VRVideoPlayerManager* video_ = nullptr;
    std::vector<std::string> calls_;
};

}  // namespace app_test
