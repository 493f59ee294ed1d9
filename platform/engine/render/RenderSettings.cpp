/*
 * Computes fog attenuation and gives access to the settings held by the current RenderWorld.
 */
#include "platform/engine/render/RenderSettings.h"

#include "platform/engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettingsValues::FogFactor(float distance) const {
    if (!fog) return 1.f;
    distance = std::max(distance, 0.f);
    switch (fogMode) {
        case FogMode::Linear: {
            float span = fogEndDistance - fogStartDistance;
            // An empty or reversed range becomes a hard edge at fogEndDistance, avoiding a
            // division by zero.
            if (span <= 0) return distance < fogEndDistance ? 1.f : 0.f;
            // With start 100 and end 300, distance 150 gives 150 / 200 = 0.75.
            return Math::Clamp01((fogEndDistance - distance) / span);
        }
        case FogMode::Exponential:
            return Math::Clamp01(std::exp(-fogDensity * distance));
        // Density 0.01 at distance 50 gives exp(-0.25), about 0.78.
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            return Math::Clamp01(std::exp(-d * d));
        }
    }
    return 1.f;
}

RenderSettingsValues& RenderSettings::Current() {
    return detail::World().settings;
}

}  // namespace engine
