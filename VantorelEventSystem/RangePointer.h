#pragma once
// A pointer along an object's forward direction (turned by an angle offset), optionally of a
// limited length; its record is a gaze record.
#include "VantorelEventSystem/Pointer.h"

namespace Vantorel::Events {

class TouchableEventSystem;

class RangePointer : public Pointer {
public:
    RangePointer(TouchableEventSystem* system, engine::Transform& transform);

    engine::Transform& transform;
    engine::Vector3 angleOffset{0, 0, 0};  // Euler degrees
    float length = -1;                      // -1: unlimited

    Ray GetRay(int index) override;
};

}  // namespace Vantorel::Events
