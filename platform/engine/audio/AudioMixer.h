#pragma once
// The voices that are sounding and the sum of them. Audio sources start and steer voices on
// the main thread; an output either pulls mixed samples from its device thread (Mix) or, with
// no device, moves the voices along by elapsed time (Advance). Every operation locks, so both
// may run at once.
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioLimiter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

using VoiceId = std::uint64_t;

// Sound produced while it plays (a video's track): the mixer pulls it from the output's thread
// instead of reading a clip. Implementations lock for themselves.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes `frames` interleaved frames of `channels` at `sampleRate` into `out`, silence
    // where there is nothing to play.
    virtual void Read(float* out, int frames, int channels, int sampleRate) = 0;
    // Moves on by `seconds` without sounding (an output without a device).
    virtual void Skip(double seconds) = 0;
};

struct VoiceSettings {
    float volume = 1;       // the owner's volume
    float volumeScale = 1;  // this voice's own factor (one-shots)
    float pitch = 1;        // playback rate
    bool loop = false;

    // The ranges voices play in. Backwards playback is not supported; a pitch of 0 holds the
    // voice where it is.
    static float ClampVolume(float volume);
    static float ClampPitch(float pitch);
};

class AudioMixer {
public:
    // Starts `clip` at `startTime` seconds. `owner` groups the voices of one source. A voice
    // started with `tick` is not moved by Advance(…, tick): it has not sounded yet.
    VoiceId Start(const void* owner, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                  double startTime, std::uint64_t tick);
    // Starts a stream; it sounds until stopped.
    VoiceId StartStream(const void* owner, std::shared_ptr<AudioStream> stream, const VoiceSettings& settings,
                        std::uint64_t tick);
    void Stop(VoiceId id);
    void StopAll(const void* owner);

    // False once the voice has stopped or ended.
    bool IsSounding(VoiceId id) const;
    // Seconds into the clip; 0 for a voice that has ended.
    double TimeOf(VoiceId id) const;
    void Seek(VoiceId id, double seconds);
    void SetLoop(VoiceId id, bool loop);

    // Settings shared by every voice of an owner.
    void SetPaused(const void* owner, bool paused);
    void SetVolume(const void* owner, float volume);
    void SetPitch(const void* owner, float pitch);

    // The listener: master volume, global pause, and whether anyone is listening at all.
    void SetMasterVolume(float volume);
    float masterVolume() const;
    void SetAllPaused(bool paused);
    bool allPaused() const;
    void SetListening(bool listening);

    // Moves every playing voice on by `seconds` (at its pitch); voices started in `tick` wait.
    void Advance(double seconds, std::uint64_t tick);
    // Writes `frames` interleaved frames of `channels` at `sampleRate` into `out`, advancing the
    // voices by that much. The sum passes through a limiter, so it never leaves full scale.
    void Mix(float* out, int frames, int channels, int sampleRate);

    int voiceCount() const;

private:
    struct Voice {
        VoiceId id;
        const void* owner;
        std::shared_ptr<const AudioClip> clip;    // or
        std::shared_ptr<AudioStream> stream;
        VoiceSettings settings;
        double position;  // in clip sample frames
        std::uint64_t startTick;
        bool paused = false;
        bool ended = false;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    // Moves a voice on by `frames` clip frames; false once it has ended.
    static bool Move(Voice& v, double frames);
    void RemoveEnded();

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> streamScratch_;  // a stream's samples before they are mixed in
    VoiceId nextId_ = 1;
    float masterVolume_ = 1;
    bool allPaused_ = false;
    bool listening_ = false;
    AudioLimiter limiter_;
};

}  // namespace engine
