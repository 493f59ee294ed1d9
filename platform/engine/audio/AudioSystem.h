#pragma once
// The running engine's audio: one mixer, the output it plays through (the null output until
// the host installs a device), and the count of enabled listeners.
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioOutput.h"

#include <cstdint>
#include <memory>

namespace engine {

class Engine;

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running engine's audio system, created on first use.
    static AudioSystem& Get();

    AudioMixer& mixer() { return mixer_; }
    AudioOutput& output() { return *output_; }
    // Replaces the output; null goes back to the null output.
    void SetOutput(std::unique_ptr<AudioOutput> output);

    // The frame voices started now are stamped with.
    std::uint64_t tick() const;

    // Listeners report when they are enabled and disabled.
    void ListenerEnabled();
    void ListenerDisabled();
    int listenerCount() const { return listeners_; }

private:
    Engine& engine_;
    AudioMixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    int listeners_ = 0;
};

}  // namespace engine
