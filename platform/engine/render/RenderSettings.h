#pragma once
// The scene-wide rendering values: fog, ambient light and the sky. One set per running engine; a new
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
    // Cameras that clear to the skybox fill their background with a gradient by the height of
    // the view direction (zenith overhead, horizon level, ground below); without it they clear
    // to their background colour.
    bool skyGradient = false;
    Color skyZenith{0.1f, 0.45f, 0.62f, 1.f};
    Color skyHorizon{0.05f, 0.28f, 0.42f, 1.f};
    Color skyGround{0.01f, 0.06f, 0.12f, 1.f};

    // How much of a surface's own colour is left at `distance` from the camera (1: no fog).
    float FogFactor(float distance) const;
};

namespace RenderSettings {
// The running engine's values, for reading and writing.
RenderSettingsValues& Current();
}  // namespace RenderSettings

}  // namespace engine
