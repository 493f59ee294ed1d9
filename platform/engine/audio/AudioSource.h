#pragma once
// A sound player on a scene object: its clip, volume, pitch and loop, play / pause / stop and
// the playing time, plus one-shot sounds laid over it. Disabling the source stops it.
#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"

#include <memory>

namespace engine {

class AudioSource : public Component {
public:
    // Plays the clip whenever the source becomes enabled, its creation included.
    bool playOnCreate = false;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Stops the clip that was playing (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1, one-shots too
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback rate, 0..3, one-shots too
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Starts the clip from the set time (0 after a stop); restarts a playing clip and resumes a
    // paused one. Refused with a warning while the source is disabled.
    void Play();
    // Holds the clip and every one-shot where they are.
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot; the time goes back to 0.
    void Stop();
    // Plays `clip` once at volume × `volumeScale`, beside whatever plays already.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);

    // The clip is playing (not paused, not ended); one-shots do not count.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    VoiceSettings Settings(float volumeScale) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    VoiceId voice_ = 0;  // the clip's voice, 0 when none
    bool paused_ = false;
    float startTime_ = 0;  // where the next Play starts
};

}  // namespace engine
