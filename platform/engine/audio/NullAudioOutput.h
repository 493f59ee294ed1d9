#pragma once
// The output with no device: playback advances on the engine clock, so a clip stops playing
// when its length has passed, and nothing is heard.
#include "platform/engine/audio/AudioOutput.h"

namespace engine {

class NullAudioOutput : public AudioOutput {
public:
    void Attach(AudioMixer& mixer) override { mixer_ = &mixer; }
    void Detach() override { mixer_ = nullptr; }
    void OnFrame(float unscaledDeltaTime, std::uint64_t frame) override;

private:
    AudioMixer* mixer_ = nullptr;
};

}  // namespace engine
