#pragma once
// Components that keep an object turned towards the camera or another object.
#include "platform/engine.h"

namespace app {

// Faces the main camera every physics step; with `rotateAround` its front faces it.
class LookAtCamera : public engine::Component {
public:
    bool rotateAround = true;
    void OnPhysicsStep() override;
};

// Turns about the vertical only, every frame, so its front faces the camera.
class LookAtCameraYonly : public engine::Component {
public:
    engine::Ref<engine::Camera> cameraToLookAt;
    void OnFrame() override;
};

// Faces the way `target` faces, then adds `offset` to its own angles.
class LookRotationTracker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    engine::Vector3 offset{0, 0, 0};
    void OnPhysicsStep() override;
};

// Looks at `target`, the main camera when none is set.
class LookAtTransform : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    bool useAwake = true;  // take the camera when created, else each time it is enabled
    void OnCreate() override;
    void OnEnable() override;
    void OnPhysicsStep() override;

private:
    void TakeMainCamera();
};

}  // namespace app
