#pragma once
// Sound through an SDL2 audio device (48 kHz stereo float): the device thread pulls the mix.
// When no device opens, voices move along on the frame clock like the null output.
#include "platform/engine/audio/AudioOutput.h"

#include <cstdint>

namespace host {

class SdlAudioOutput : public engine::AudioOutput {
public:
    ~SdlAudioOutput() override;

    void Attach(engine::AudioMixer& mixer) override;
    void Detach() override;
    void OnFrame(float unscaledDeltaTime, std::uint64_t frame) override;

    bool hasDevice() const { return device_ != 0; }

private:
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    engine::AudioMixer* mixer_ = nullptr;
    std::uint32_t device_ = 0;
    int channels_ = 2, sampleRate_ = 48000;
};

}  // namespace host
