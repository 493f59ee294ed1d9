/*
 * Turns objects towards a camera or another object by setting their rotation anew on each update.
 * Nothing turns while the object to look at is missing.
 */
#include "app/experiences/LookAtComponents.h"

#include "platform/engine/Camera.h"

using namespace engine;

namespace app {

void LookAtCamera::OnPhysicsStep() {
    Camera* camera = Camera::main();
    if (!camera) return;
    transform().LookAt(camera->transform().position());
    if (rotateAround) transform().Rotate({0, 180, 0}, Space::Self);
}

void LookAtCameraYonly::OnFrame() {
    if (!cameraToLookAt) return;
    Vector3 point = cameraToLookAt->transform().position();
    // Aiming at the object's own height keeps it upright: from height 1, a camera at height 5 is
    // looked at as if at 1.
    point.y = transform().position().y;
    transform().LookAt(point);
    transform().Rotate({0, 180, 0}, Space::Self);
}

void LookRotationTracker::OnPhysicsStep() {
    if (!target) return;
    const Transform& t = target->transform();
    transform().LookAt(t.position() + t.forward());
    // LookAt has just replaced the rotation, so the offset does not add up from step to step.
    transform().SetLocalEulerAngles(transform().localEulerAngles() + offset);
}

void LookAtTransform::TakeMainCamera() {
    // A target already held is kept, whether set beforehand or taken earlier.
    if (target) return;
    if (Camera* camera = Camera::main()) target = camera->sceneObject();
}

void LookAtTransform::OnCreate() {
    if (useAwake) TakeMainCamera();
}

void LookAtTransform::OnEnable() {
    if (!useAwake) TakeMainCamera();
}

void LookAtTransform::OnPhysicsStep() {
    if (target) transform().LookAt(target->transform().position());
}

}  // namespace app
