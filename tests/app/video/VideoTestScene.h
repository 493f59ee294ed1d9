/*
 * Builds the shared scene for the video tests and gives them one call that opens a stream. Derived
 * fixtures call this SetUp before their own work, as it fills the pointers they use. Tests then
 * act on video_ or player_ and look at the scene objects, the reticle or calls_ for the result.
 */
#pragma once
// The video experience on a fake player, with an application manager, the build settings and
// the experiences a video returns to, the reticle and the gaze input, and a record of what it
// asked of the mini menu's gutter.
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/video/VRVideoPlayerManager.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/VRReticle.h"
#include "app/video/MiniMenuGutter.h"
#include "tests/app/core/TestExperience.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeMediaPlayer.h"

#include <string>
#include <vector>

namespace app_test {

class VideoTestScene : public testing_support::EngineTest {
protected:
    // Order matters: the lambdas below copy the member pointers into the components, so the
    // objects they name must exist by then. The player and the four display objects therefore come
    // before the manager.
    void SetUp() override {
        EngineTest::SetUp();
        build_ = engine::SceneObject::Create("BuildSetup")->AddComponent<app::BuildSetup>();
        engine::SceneObject::Create("AppManager")->AddComponent<app::AppManager>();
        menu_ = AddExperience(app::Experience::Menu);
        shark_ = AddExperience(app::Experience::Anatomy_Shark);
        humpback_ = AddExperience(app::Experience::Anatomy_Humpback);

        // The hook captures this fixture, so each test's set-up replaces the one left by the test
        // before.
        app::MiniMenuGutter::Get().show = [this](bool show) { calls_.push_back(show ? "gutter on" : "gutter off"); };
        engine::SceneObject* reticleObject = engine::SceneObject::Create("Reticle");
        reticleRoot_ = engine::SceneObject::Create("ReticleRoot", &reticleObject->transform());
        reticle_ = reticleObject->AddConfigured<app::VRReticle>([this](app::VRReticle& r) { r.parentReticleGO = reticleRoot_; });
        gaze_ = engine::SceneObject::Create("Gaze")->AddComponent<app::GazeInputManager>();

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

    // An experience can be opened in a test once an object for it exists; the three made in SetUp
    // are the places a finished video may return to.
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

    // Plain pointers to objects held by the scene; the fixture does not delete them.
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
    app::VRReticle* reticle_ = nullptr;
    engine::SceneObject* reticleRoot_ = nullptr;
    app::GazeInputManager* gaze_ = nullptr;
    // Grows in call order across openings, so a test that opens more than once clears it first.
    std::vector<std::string> calls_;  // gutter requests
};

}  // namespace app_test
