/*
 * Lets an SDL audio device pull mixed sound through a callback, or moves the mixer along from the
 * frame loop when no device opened. Attach stores the mixer before starting the device, and Detach
 * closes the device before dropping the mixer.
 */
#include "host/SdlAudioOutput.h"

#include "platform/engine/audio/AudioMixer.h"

#include <SDL2/SDL.h>

namespace host {

SdlAudioOutput::~SdlAudioOutput() { Detach(); }

void SdlAudioOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // Bytes to frames: 8192 bytes are 2048 floats, or 1024 stereo frames.
    int frames = bytes / static_cast<int>(sizeof(float)) / out->channels_;
    out->mixer_->Mix(reinterpret_cast<float*>(stream), frames, out->channels_, out->sampleRate_);
}

void SdlAudioOutput::Attach(engine::AudioMixer& mixer) {
    mixer_ = &mixer;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) return;
    channels_ = have.channels;
    sampleRate_ = have.freq;
    // SDL opens devices paused, so Fill first runs once channels_ and sampleRate_ hold the
    // obtained values.
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::Detach() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    mixer_ = nullptr;
}

void SdlAudioOutput::OnFrame(float unscaledDeltaTime, std::uint64_t frame) {
    if (!device_ && mixer_) mixer_->Advance(unscaledDeltaTime, frame);
}

}  // namespace host
