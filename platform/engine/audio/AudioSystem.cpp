/*
 * Owns the mixer and keeps an output attached to it, calling that output once per rendered frame
 * through an engine callback. A replaced output is detached before the new one gets the mixer.
 */
#include "platform/engine/audio/AudioSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/NullAudioOutput.h"

namespace engine {

AudioSystem::AudioSystem() : engine_(Engine::Current()) {
    // Null installs the null output, so the callback below finds an output to call.
    SetOutput(nullptr);
    // The render stage: every update of the frame, and so every Play of it, has happened.
    engine_.onRender().Add(this, [this] {
        const Clock& clock = engine_.clock();
        output_->OnFrame(clock.unscaledDeltaTime, clock.frameCount);
    });
}

AudioSystem::~AudioSystem() {
    // The callback captures this object, so it is removed before the members go.
    engine_.onRender().Remove(this);
    output_->Detach();
}

AudioSystem& AudioSystem::Get() { return Engine::Current().service<AudioSystem>(); }

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (output_) output_->Detach();
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
    output_->Attach(mixer_);
}

std::uint64_t AudioSystem::tick() const { return engine_.clock().frameCount; }

void AudioSystem::ListenerEnabled() {
    if (++listeners_ > 1)
        Log::DevWarning("There are {} audio listeners enabled; only one is expected", listeners_);
    mixer_.SetListening(true);
}

void AudioSystem::ListenerDisabled() {
    if (listeners_ > 0) --listeners_;
    mixer_.SetListening(listeners_ > 0);
}

}  // namespace engine
