#pragma once
// A world position and rotation: where the event system puts its raycast camera.
#include "platform/engine/Math.h"

namespace Vantorel::Events {

struct Pose {
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{1, 0, 0, 0};
};

}  // namespace Vantorel::Events
