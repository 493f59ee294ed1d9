#pragma once
// The shape of a punch: a damped oscillation around the start value that is exactly 0 at
// both ends, so a punched value always comes back to where it started.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {

// Offset factor at normalised time `t`: `vibration` + 1 half-waves, the first one towards the
// punch at full size, the ones after it alternating sides at `elasticity` of that size (0: no
// swing back past the start), all fading out linearly over the punch.
inline float PunchFactor(float t, int vibration, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const int halves = std::max(vibration, 0) + 1;
    const float phase = t * static_cast<float>(halves);
    const int half = std::min(static_cast<int>(phase), halves - 1);
    const float wave = std::sin(std::numbers::pi_v<float> * (phase - static_cast<float>(half)));
    const float side = half % 2 == 0 ? 1.0f : -1.0f;
    const float size = half == 0 ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
    return side * size * wave * (1.0f - t);
}

}  // namespace tween
