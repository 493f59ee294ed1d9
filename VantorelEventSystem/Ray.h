#pragma once
// One ray of a pointer: where it starts, where it points (none for a pointer that only has a
// position) and how far it reaches. Pointers made of several rays continue each ray from the
// distance the earlier ones covered.
#include "platform/engine/Math.h"

#include <optional>

namespace Vantorel::Events {

struct Ray {
    engine::Vector3 position{0, 0, 0};
    std::optional<engine::Vector3> direction;  // normalised
    float length = -1;                         // -1: unlimited
    float previousDistance = 0;                // added to every hit distance

    explicit Ray(const engine::Vector3& position_) : position(position_) {}
    Ray(const engine::Vector3& position_, const engine::Vector3& direction_)
        : position(position_), direction(engine::Math::Normalized(direction_)) {}
    Ray(const engine::Vector3& position_, const engine::Vector3& direction_, float length_, float previousDistance_)
        : position(position_), direction(engine::Math::Normalized(direction_)), length(length_),
          previousDistance(previousDistance_) {}
};

}  // namespace Vantorel::Events
