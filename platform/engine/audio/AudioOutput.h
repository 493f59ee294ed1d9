#pragma once
// Where mixed sound goes. A device output pulls AudioMixer::Mix from its own thread between
// Attach and Detach; an output without a device moves the voices along in OnFrame instead.
#include <cstdint>

namespace engine {

class AudioMixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The output now serves `mixer` (which outlives it until Detach).
    virtual void Attach(AudioMixer& mixer) = 0;
    // No call into the mixer may follow this.
    virtual void Detach() = 0;
    // Once a frame on the main thread, after the frame's updates, with its unscaled time.
    virtual void OnFrame(float unscaledDeltaTime, std::uint64_t frame) = 0;
};

}  // namespace engine
