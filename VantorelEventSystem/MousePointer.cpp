/*
 * Feeds a pointer from the primary mouse button and the mouse position. The camera, position and
 * movement live in the event record, which the constructor creates as a MousePointerEventData; the
 * casts in record() depend on that.
 */
#include "VantorelEventSystem/MousePointer.h"

#include "VantorelEventSystem/TouchableEventSystem.h"
#include "platform/engine/Input.h"

namespace Vantorel::Events {

MousePointer::MousePointer(TouchableEventSystem* system, engine::Camera* camera_)
    : Pointer(std::make_unique<MousePointerEventData>(system)) {
    record().mouseCamera = camera_;
}

engine::Camera* MousePointer::camera() const { return record().mouseCamera.get(); }

void MousePointer::SetCamera(engine::Camera* camera_) { record().mouseCamera = camera_; }

void MousePointer::ReadInput() {
    pressed = engine::Input::GetMouseButtonDown(0);
    released = engine::Input::GetMouseButtonUp(0);
}

Ray MousePointer::GetRay(int) {
    MousePointerEventData& r = record();
    engine::Vector2 position = engine::Input::mousePosition();
    // Movement is measured from the previous call, and the first call reports zero. Going from
    // (100, 50) to (110, 45) gives (10, -5).
    r.delta = positioned_ ? position - r.position : engine::Vector2(0, 0);
    r.position = position;
    positioned_ = true;
    Pose pose = r.GetMouseCameraPose();
    return Ray(pose.position, pose.rotation * engine::Vec3::forward);
}

}  // namespace Vantorel::Events
