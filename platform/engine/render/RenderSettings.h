#pragma once
// The scene-wide rendering values: fog and ambient light. One set per running engine; a new
// engine starts from the defaults.
#include "platform/engine/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettingsValues {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;      // exponential modes
    float fogStartDistance = 0.f;  // linear mode
    float fogEndDistance = 300.f;  // linear mode
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.f};
    float ambientIntensity = 1.f;

    // How much of a surface's own colour is left at `distance` from the camera (1: no fog).
    float FogFactor(float distance) const;
};

namespace RenderSettings {
// The running engine's values, for reading and writing.
RenderSettingsValues& Current();
}  // namespace RenderSettings

}  // namespace engine
