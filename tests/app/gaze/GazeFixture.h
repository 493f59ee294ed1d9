#pragma once
// A running engine with a camera at the origin looking along +z and the gaze input manager
// casting from it; boxes placed straight ahead stand for gaze buttons.
#include "app/gaze/GazeInputManager.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace app_test {

class GazeFixture : public testing_support::EngineTest {
protected:
    static constexpr float kDt = 0.125f;  // exact in binary, so dwell sums are exact

    void SetUp() override {
        EngineTest::SetUp();
        camera_ = engine::SceneObject::Create("Eye")->AddComponent<engine::Camera>();
        gaze_ = engine::SceneObject::Create("GazeInputManager")->AddComponent<app::GazeInputManager>();
        gaze_->CameraSwitched(camera_);
    }

    // A collider `distance` units straight ahead carrying T.
    template <typename T>
    T* Ahead(float distance, const std::string& name = "Button") {
        engine::SceneObject* o = Box(distance, name);
        return o->AddComponent<T>();
    }
    engine::SceneObject* Box(float distance, const std::string& name) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->transform().SetPosition({0, 0, distance});
        o->AddComponent<engine::BoxCollider>();
        return o;
    }
    void LookAway() { camera_->transform().SetRotation(engine::Math::Euler(0, 180, 0)); }
    void LookAhead() { camera_->transform().SetRotation(engine::QuatIdentity()); }
    // A screen tap in the next frame.
    void TapNextFrame() {
        script_.Pointer(frame() + 1, {10, 10}, engine::ScriptedInput::Entry::Action::Tap);
    }
    void Frames(int n) { Steps(n, kDt); }

    engine::Camera* camera_ = nullptr;
    app::GazeInputManager* gaze_ = nullptr;
};

}  // namespace app_test
