#pragma once
// A video's sound between its decoder and the audio mixer: interleaved stereo float samples at
// a fixed rate with the video time of the oldest one. The mixer reads it on the output's thread;
// the player keeps it to the playback clock, dropping what is late and holding what is early.
#include "platform/engine/audio/AudioMixer.h"

#include <mutex>
#include <vector>

namespace video {

class AudioRing : public engine::AudioStream {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    // How far the sound may run from the clock before it is corrected.
    static constexpr double kTolerance = 0.08;

    explicit AudioRing(double seconds);

    // Decoder side. `time` is the video time of the first of `frames` frames; a push that does
    // not fit drops the oldest samples.
    int FreeFrames() const;
    void Push(const float* samples, int frames, double time);
    void Clear();

    // Player side, once a frame: the clock the sound must keep to.
    void SyncTo(double clock);
    // Video time of the next frame to sound; negative when empty.
    double HeadTime() const;

    void Read(float* out, int frames, int channels, int sampleRate) override;
    void Skip(double seconds) override;

private:
    void Drop(std::size_t frames);  // with the lock held

    mutable std::mutex mutex_;
    std::vector<float> data_;
    std::size_t capacity_;  // in frames
    std::size_t head_ = 0;  // first frame
    std::size_t size_ = 0;  // frames held
    double headTime_ = 0;
    double clock_ = 0;
    double fraction_ = 0;  // of a ring frame already read (device rates other than kRate)
};

}  // namespace video
