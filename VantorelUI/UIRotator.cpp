/*
 * Turns a panel towards the camera's yaw. Each frame records the panel's angles and its yaw gap to
 * the camera, and the physics step works from those recorded values.
 */
#include "VantorelUI/UIRotator.h"

#include "app/camera/CameraRig.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Vantorel::UI {

void UIRotator::OnFrame() {
    newRotation = transform().eulerAngles();
    difference = newRotation.y - CameraYaw();
}

void UIRotator::OnPhysicsStep() {
    // With the default 50, a panel at 100 and a camera at 40 differ by 60, so it turns; it rests
    // once the gap is 50 or less.
    if (difference <= movementDegree && difference >= -movementDegree) return;
    const engine::Vector3 target{newRotation.x, CameraYaw(), newRotation.z};
    const engine::Vector3 current = transform().eulerAngles();
    // The step length serves as the fraction to close: 0.02 s closes 2% of the remaining angle.
    const float t = engine::Time::fixedDeltaTime();
    transform().SetEulerAngles({engine::Math::LerpAngle(current.x, target.x, t),
                                engine::Math::LerpAngle(current.y, target.y, t),
                                engine::Math::LerpAngle(current.z, target.z, t)});
}

engine::Vector3 UIRotator::CameraAngles() {
    const engine::Camera* camera = app::CameraRig::IsAvailable() ? app::CameraRig::Instance()->GetActiveCamera() : nullptr;
    if (!camera) camera = engine::Camera::main();
    return camera ? camera->transform().eulerAngles() : engine::Vector3(0);
}

}  // namespace Vantorel::UI
