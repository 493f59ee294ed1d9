#pragma once
#include "platform/engine.h"

#include <algorithm>
#include <cmath>

namespace app {

// A pause drawn uniformly from [min, max] (either order) for routines that repeat: a range that
// is not a pair of finite times waits one second, and no pause is shorter than 0.1 s, so a bad
// scene value never makes a routine run every frame.
inline float RandomWait(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return 1.f;
    const float low = std::max(std::min(min, max), 0.1f);
    return engine::Random::Range(low, std::max(low, std::max(min, max)));
}

}  // namespace app
