#pragma once
// Keeps the master mix within full scale. When the sum of the voices would pass 1, the gain
// drops at once so that frame peaks at exactly 1, holds while the loud passage lasts and then
// recovers slowly: many sounds at once play quieter instead of being clipped by the device.
// Below full scale it changes nothing.
namespace engine {

class AudioLimiter {
public:
    // How long the gain stays down after a peak (longer than a period of the lowest tones),
    // and the time constant of its recovery afterwards.
    static constexpr double kHoldSeconds = 0.05;
    static constexpr double kReleaseSeconds = 0.1;

    // Limits `frames` interleaved frames of `channels` in place. Samples that are not finite
    // become silence.
    void Process(float* samples, int frames, int channels, int sampleRate);

    // The gain applied to the last frame (1: not limiting).
    float gain() const { return gain_; }

private:
    float gain_ = 1;
    int holdFrames_ = 0;
};

}  // namespace engine
