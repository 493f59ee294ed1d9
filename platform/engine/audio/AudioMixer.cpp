/*
 * Keeps a list of voices, each a clip with a fractional frame position or a stream, and either
 * sums them into an output block or just moves them along by time. Start and StartStream hand out
 * ids that Find later resolves; an id that is gone makes the steering calls do nothing. Move
 * applies the looping and ending rule for both Mix and Advance, which flag finished voices and
 * drop them after their loop. Find, Move and RemoveEnded take no lock themselves and count on the
 * calling method holding the mutex.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

// Not-a-number counts as 0 throughout: silent, held still, at the start.
float VoiceSettings::ClampVolume(float volume) { return std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f); }
float VoiceSettings::ClampPitch(float pitch) { return std::isnan(pitch) ? 0.f : std::clamp(pitch, 0.f, 3.f); }

namespace {
VoiceSettings Clamped(VoiceSettings s) {
    s.volume = VoiceSettings::ClampVolume(s.volume);
    // A one-shot may be louder than its source, so the scale is not held to 1; the upper bound
    // only turns infinity into a finite factor.
    s.volumeScale = std::isnan(s.volumeScale) ? 0.f : std::clamp(s.volumeScale, 0.f, FLT_MAX);
    s.pitch = VoiceSettings::ClampPitch(s.pitch);
    return s;
}

// The clip frame `seconds` in, kept inside the clip.
double FrameAt(const AudioClip& clip, double seconds) {
    // Written as a negation so that not-a-number, which fails every comparison, also gives 0.
    if (!(seconds > 0)) return 0;
    // Ten seconds into a 48000-frame clip at 48000 Hz gives frame 47999, not 480000. The clip must
    // have at least one frame, which Start ensures by refusing empty ones.
    return std::min(seconds * clip.frequency(), static_cast<double>(clip.frameCount() - 1));
}
}  // namespace

VoiceId AudioMixer::Start(const void* owner, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                          double startTime, std::uint64_t tick) {
    if (!clip || clip->empty()) return 0;
    std::lock_guard lock(mutex_);
    double position = FrameAt(*clip, startTime);
    // Ids count up from 1, which leaves 0 to mean that no voice was started.
    VoiceId id = nextId_++;
    voices_.push_back(Voice{id, owner, std::move(clip), nullptr, Clamped(settings), position, tick});
    return id;
}

VoiceId AudioMixer::StartStream(const void* owner, std::shared_ptr<AudioStream> stream,
                                const VoiceSettings& settings, std::uint64_t tick) {
    if (!stream) return 0;
    std::lock_guard lock(mutex_);
    VoiceId id = nextId_++;
    voices_.push_back(Voice{id, owner, nullptr, std::move(stream), Clamped(settings), 0, tick});
    return id;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopAll(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

bool AudioMixer::IsSounding(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

double AudioMixer::TimeOf(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    // Frame 24000 of a 48000 Hz clip reads as 0.5 s; a stream has no position and reads as 0.
    return v && v->clip ? v->position / v->clip->frequency() : 0.0;
}

void AudioMixer::Seek(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id); v && v->clip) v->position = FrameAt(*v->clip, seconds);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->settings.loop = loop;
}

void AudioMixer::SetPaused(const void* owner, bool paused) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) v.paused = paused;
}

void AudioMixer::SetVolume(const void* owner, float volume) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) v.settings.volume = VoiceSettings::ClampVolume(volume);
}

void AudioMixer::SetPitch(const void* owner, float pitch) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.owner == owner) v.settings.pitch = VoiceSettings::ClampPitch(pitch);
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = VoiceSettings::ClampVolume(volume);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioMixer::SetAllPaused(bool paused) {
    std::lock_guard lock(mutex_);
    allPaused_ = paused;
}

bool AudioMixer::allPaused() const {
    std::lock_guard lock(mutex_);
    return allPaused_;
}

void AudioMixer::SetListening(bool listening) {
    std::lock_guard lock(mutex_);
    listening_ = listening;
}

bool AudioMixer::Move(Voice& v, double frames) {
    if (v.stream) return true;
    v.position += frames;
    double end = v.clip->frameCount();
    if (v.position < end) return true;
    if (!v.settings.loop) return false;
    // The overshoot is kept so a loop stays in time: position 1005 in a 1000-frame clip becomes 5.
    // The remainder also copes with a step longer than the clip.
    v.position = std::fmod(v.position, end);
    return true;
}

// Runs after the callers' loops, because erasing inside them would invalidate their iterators.
void AudioMixer::RemoveEnded() {
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

void AudioMixer::Advance(double seconds, std::uint64_t tick) {
    std::lock_guard lock(mutex_);
    if (allPaused_ || !(seconds > 0)) return;
    for (auto& v : voices_) {
        // The elapsed time belongs to the frame before this voice began, so applying it would skip
        // the clip's start.
        if (v.paused || v.startTick == tick) continue;
        if (v.stream) v.stream->Skip(seconds);
        else if (!Move(v, seconds * v.clip->frequency() * v.settings.pitch)) v.ended = true;
    }
    RemoveEnded();
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    if (frames <= 0 || channels <= 0) return;
    // Cleared ahead of the pause check, so a paused mixer delivers silence instead of whatever the
    // buffer held.
    std::fill(out, out + static_cast<std::size_t>(frames) * channels, 0.f);
    std::lock_guard lock(mutex_);
    if (allPaused_ || sampleRate <= 0) return;
    for (auto& v : voices_) {
        if (v.paused) continue;
        // Without a listener the voices are mixed at zero gain but still advance, so clips end on
        // time.
        float gain = listening_ ? masterVolume_ * v.settings.volume * v.settings.volumeScale : 0.f;
        if (v.stream) {
            streamScratch_.resize(static_cast<std::size_t>(frames) * channels);
            v.stream->Read(streamScratch_.data(), frames, channels, sampleRate);
            for (std::size_t i = 0; i < streamScratch_.size(); ++i) out[i] += gain * streamScratch_[i];
            continue;
        }
        const AudioClip& clip = *v.clip;
        const float* data = clip.samples().data();
        int clipChannels = clip.channels();
        int last = clip.frameCount() - 1;
        // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz device at pitch 1 moves
        // 0.91875 each time.
        double step = static_cast<double>(clip.frequency()) / sampleRate * v.settings.pitch;
        bool sounding = true;
        for (int f = 0; f < frames && sounding; ++f) {
            int i0 = static_cast<int>(v.position);
            // The right-hand neighbour for interpolation wraps to frame 0 in a loop, which joins
            // the seam; otherwise the last frame is repeated rather than read past.
            int i1 = i0 < last ? i0 + 1 : (v.settings.loop ? 0 : last);
            float t = static_cast<float>(v.position - i0);
            const float* a = data + static_cast<std::size_t>(i0) * clipChannels;
            const float* b = data + static_cast<std::size_t>(i1) * clipChannels;
            for (int c = 0; c < channels; ++c) {
                // A clip with fewer channels than the device repeats them across it (mono feeds
                // every channel); one with more is folded down, each device channel taking the
                // mean of the clip channels that land on it (stereo on a mono device: both).
                float sum = 0;
                int folded = 0;
                // The start index is below clipChannels, so the body runs at least once and folded
                // is not 0 in the division. Six clip channels on a stereo device give channel 0
                // the mean of 0, 2 and 4.
                for (int src = c % clipChannels; src < clipChannels; src += channels, ++folded)
                    sum += a[src] + (b[src] - a[src]) * t;
                out[static_cast<std::size_t>(f) * channels + c] += gain * sum / static_cast<float>(folded);
            }
            sounding = Move(v, step);
        }
        if (!sounding) v.ended = true;
    }
    RemoveEnded();
    limiter_.Process(out, frames, channels, sampleRate);
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

}  // namespace engine
