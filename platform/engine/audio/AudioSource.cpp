/*
 * Turns play, pause and seek requests into voices of the shared mixer, grouped under this object's
 * address as their owner. Only the clip's voice is remembered by id; one-shots are started and
 * then reached through the owner alone. The mixer may have ended the remembered voice by itself,
 * so its id is checked with IsSounding before it counts as playing.
 */
#include "platform/engine/audio/AudioSource.h"

#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

namespace {
AudioMixer& Mixer() { return AudioSystem::Get().mixer(); }
}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (voice_) Mixer().Stop(voice_);
    voice_ = 0;
    // A time set for the old clip has no meaning in the new one.
    startTime_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = VoiceSettings::ClampVolume(volume);
    Mixer().SetVolume(this, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = VoiceSettings::ClampPitch(pitch);
    Mixer().SetPitch(this, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) Mixer().SetLoop(voice_, loop);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("AudioSource on {}: cannot {} while disabled", objectName(), what);
    return false;
}

VoiceSettings AudioSource::Settings(float volumeScale) const {
    return VoiceSettings{volume_, volumeScale, pitch_, loop_};
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    AudioMixer& mixer = Mixer();
    if (paused_) {
        paused_ = false;
        mixer.SetPaused(this, false);
        // Letting go of the hold is enough while the voice still exists; otherwise the code below
        // starts a new one.
        if (voice_ && mixer.IsSounding(voice_)) return;
    }
    if (voice_) mixer.Stop(voice_);
    voice_ = 0;
    if (!clip_ || clip_->empty()) return;
    voice_ = mixer.Start(this, clip_, Settings(1.f), startTime_, AudioSystem::Get().tick());
    // Used up by this start: the following Play begins at 0 unless SetTime comes first.
    startTime_ = 0;
}

void AudioSource::Pause() {
    paused_ = true;
    Mixer().SetPaused(this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Mixer().SetPaused(this, false);
}

void AudioSource::Stop() {
    Mixer().StopAll(this);
    voice_ = 0;
    paused_ = false;
    startTime_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!clip || clip->empty()) return;
    VoiceSettings settings = Settings(volumeScale);
    // The source's own loop flag must not carry over, since no id is kept to end a single
    // one-shot.
    settings.loop = false;
    Mixer().Start(this, std::move(clip), settings, 0.0, AudioSystem::Get().tick());
}

bool AudioSource::isPlaying() const { return voice_ && !paused_ && Mixer().IsSounding(voice_); }

float AudioSource::time() const {
    if (voice_ && Mixer().IsSounding(voice_)) return static_cast<float>(Mixer().TimeOf(voice_));
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    float length = clip_ ? clip_->length() : 0.f;
    seconds = std::clamp(seconds, 0.f, length);
    if (voice_ && Mixer().IsSounding(voice_)) Mixer().Seek(voice_, seconds);
    else startTime_ = seconds;
}

void AudioSource::OnEnable() {
    if (playOnCreate) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
