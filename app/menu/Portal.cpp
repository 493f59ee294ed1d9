/*
 * Switches the global stencil comparison when the device crosses the portal's plane inside its
 * trigger. Entering the trigger records the side, and each frame until the exit compares the
 * current side with the last; a change toggles inOtherWorld and rewrites the shader integer.
 */
#include "app/menu/Portal.h"

#include "platform/engine/render/MaterialProperties.h"

namespace app {

namespace {

void SetStencil(int value) { engine::GlobalMaterialProperties().SetInt(Portal::kStencilProperty, value); }

}  // namespace

bool Portal::IsInFront() const {
    if (!device) return false;
    const engine::Transform& eye = device->transform();
    const engine::Camera* camera = engine::Camera::main();
    // With an offset of 0.05, an eye 0.02 behind an unscaled portal and looking straight through
    // it already counts as in front: -0.02 + 0.05 = 0.03.
    const float ahead = camera ? camera->nearClipPlane : 0.f;
    return transform().InverseTransformPoint(eye.position() + eye.forward() * ahead).z >= 0.f;
}

void Portal::OnFirstFrame() { SetStencil(kStencilEqual); }

void Portal::OnDestroy() {
    if (engine::Engine::TryCurrent()) SetStencil(kStencilNotEqual);
}

bool Portal::IsDevice(const engine::Collider* other) const {
    if (!other || !device) return false;
    const engine::SceneObject* object = other->sceneObject();
    const engine::Rigidbody* body = other->attachedRigidbody();
    // A collider on a child object counts too, through the rigidbody it is attached to.
    return object == device.get() || (body && body->sceneObject() == device.get());
}

void Portal::OnTriggerEnter(engine::Collider* other) {
    if (!IsDevice(other)) return;
    // Taken afresh on entry, so walking around the portal outside the trigger does not count as a
    // crossing.
    wasInFront = IsInFront();
    isColliding = true;
}

void Portal::OnTriggerExit(engine::Collider* other) {
    if (IsDevice(other)) isColliding = false;
}

void Portal::OnFrame() {
    if (!isColliding) return;
    const bool inFront = IsInFront();
    if (inFront != wasInFront) {
        inOtherWorld = !inOtherWorld;
        SetStencil(inOtherWorld ? kStencilNotEqual : kStencilEqual);
    }
    wasInFront = inFront;
}

}  // namespace app
