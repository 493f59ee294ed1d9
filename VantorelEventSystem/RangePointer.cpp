/*
 * Casts a single ray from a transform's current position, so the pointer follows the object as it
 * moves.
 */
#include "VantorelEventSystem/RangePointer.h"

#include "VantorelEventSystem/TouchableEventSystem.h"

namespace Vantorel::Events {

RangePointer::RangePointer(TouchableEventSystem* system, engine::Transform& transform_)
    : Pointer(std::make_unique<GazePointerEventData>(system)), transform(transform_) {}

Ray RangePointer::GetRay(int) {
    // The offset turns forward in the object's own space first, and the object's rotation is
    // applied afterwards.
    engine::Vector3 direction = transform.rotation() * (engine::Math::Euler(angleOffset) * engine::Vec3::forward);
    return Ray(transform.position(), direction, length, 0);
}

}  // namespace Vantorel::Events
