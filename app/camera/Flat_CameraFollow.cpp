/*
 * Copies the world rotation of the rig's current camera onto this object after each frame. The
 * target is looked up again on enabling and on each control-mode change, not every frame.
 */
#include "app/camera/Flat_CameraFollow.h"

#include "app/camera/CameraRig.h"
#include "app/core/BuildSetup.h"

namespace app {

void Flat_CameraFollow::OnEnable() {
    TakeCurrentCamera();
    BuildSetup::Instance()->OnViewModeChanged.Register(true, this,
                                                       &Flat_CameraFollow::ViewModeChanged);
}

void Flat_CameraFollow::OnDisable() {
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(this, &Flat_CameraFollow::ViewModeChanged);
}

void Flat_CameraFollow::ViewModeChanged(ExperienceControlType) {
    TakeCurrentCamera();
}

void Flat_CameraFollow::TakeCurrentCamera() {
    engine::Camera* camera = CameraRig::Instance()->GetActiveCamera();
    target = camera ? camera->sceneObject() : nullptr;
}

void Flat_CameraFollow::OnAfterFrame() {
    // Only rotation is copied, so the object keeps its own position.
    if (target) transform().SetRotation(target->transform().rotation());
}

}  // namespace app
