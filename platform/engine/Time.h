#pragma once
// The engine clock. Tests advance it by hand with Engine::Frame(dt).
#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;               // scaled
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    float deltaTime = 0;           // scaled, capped by maximumDeltaTime
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

// What one frame cost as the host measured it once the frame was over.
struct FrameTiming {
    double finishedMilliseconds = 0;   // the frame with its GL work carried out
    double submittedMilliseconds = 0;  // the frame up to the last GL call made
    double renderMilliseconds = 0;     // the renderer's own calls, part of the submission
    double intervalMilliseconds = 0;   // real time from the frame before's start to this one's
};

namespace Time {
float deltaTime();  // the fixed step inside a physics step
float unscaledDeltaTime();
float time();
float unscaledTime();
float realtimeSinceStartup();
float fixedDeltaTime();
float maximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
float timeScale();
void SetTimeScale(float scale);
std::uint64_t frameCount();
}  // namespace Time

}  // namespace engine
