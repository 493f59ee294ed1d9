/*
 * Keeps stereo frames in a circular buffer and plays them out at whatever rate the device runs,
 * with one mutex guarding all state. Only the oldest frame's time is stored; it moves forward with
 * each dropped or played frame. SyncTo records the playback clock, and Read and Skip leave the
 * ring untouched while its oldest frame is too far ahead of that clock.
 */
#include "platform/video/AudioRing.h"

#include <algorithm>
#include <cmath>

namespace video {

AudioRing::AudioRing(double seconds)
    : capacity_(static_cast<std::size_t>(std::max(seconds, 0.1) * kRate)) {
    data_.resize(capacity_ * kChannels);
}

int AudioRing::FreeFrames() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(capacity_ - size_);
}

void AudioRing::Push(const float* samples, int frames, double time) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    auto count = static_cast<std::size_t>(frames);
    // Only the newest part of an oversized push is kept. With a capacity of 96000, a push of
    // 100000 frames skips its first 4000 and moves its time on by 4000 / 48000 = 0.083 s.
    if (count > capacity_) {
        samples += (count - capacity_) * kChannels;
        time += static_cast<double>(count - capacity_) / kRate;
        count = capacity_;
    }
    if (size_ + count > capacity_) Drop(size_ + count - capacity_);
    // A ring that still holds frames keeps its own time: the push is taken to follow on without a
    // gap.
    if (size_ == 0) headTime_ = time;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t slot = (head_ + size_ + i) % capacity_;
        data_[slot * kChannels] = samples[i * kChannels];
        data_[slot * kChannels + 1] = samples[i * kChannels + 1];
    }
    size_ += count;
}

void AudioRing::Clear() {
    std::lock_guard lock(mutex_);
    head_ = size_ = 0;
    fraction_ = 0;
}

void AudioRing::Drop(std::size_t frames) {
    frames = std::min(frames, size_);
    head_ = (head_ + frames) % capacity_;
    size_ -= frames;
    headTime_ += static_cast<double>(frames) / kRate;
}

void AudioRing::SyncTo(double clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock;
    // Once out of tolerance, the sound is cut right up to the clock. A head at 1.0 s and a clock
    // at 1.5 s drop 24000 frames.
    if (size_ > 0 && headTime_ < clock - kTolerance)
        Drop(static_cast<std::size_t>((clock - headTime_) * kRate));
}

double AudioRing::HeadTime() const {
    std::lock_guard lock(mutex_);
    return size_ > 0 ? headTime_ : -1.0;
}

void AudioRing::Read(float* out, int frames, int channels, int sampleRate) {
    std::fill(out, out + static_cast<std::size_t>(std::max(frames, 0)) * std::max(channels, 0), 0.f);
    if (frames <= 0 || channels <= 0 || sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    // Early sound waits for the clock (after a seek the first samples may lie ahead of it).
    if (size_ == 0 || headTime_ > clock_ + kTolerance) return;
    const double step = static_cast<double>(kRate) / sampleRate;
    for (int f = 0; f < frames && size_ > 0; ++f) {
        const float* frame = &data_[head_ * kChannels];
        for (int c = 0; c < channels; ++c)
            out[static_cast<std::size_t>(f) * channels + c] = channels == 1 ? 0.5f * (frame[0] + frame[1])
                                                                            : frame[c % kChannels];
        // The remainder carries over between calls. At 44100 Hz the step is about 1.088, so one
        // ring frame goes per output frame and two at about every twelfth; at 96000 Hz each ring
        // frame sounds twice.
        fraction_ += step;
        auto whole = static_cast<std::size_t>(fraction_);
        fraction_ -= static_cast<double>(whole);
        Drop(whole);
    }
}

void AudioRing::Skip(double seconds) {
    // The negated test turns away NaN as well as zero and negative values.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    if (size_ == 0 || headTime_ > clock_ + kTolerance) return;
    Drop(static_cast<std::size_t>(std::llround(seconds * kRate)));
}

}  // namespace video
