/*
 * Finds each interleaved frame's peak and scales all its channels by one shared gain. The gain and
 * the hold count persist between calls, so a block continues where the last one stopped.
 */
#include "platform/engine/audio/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioLimiter::Process(float* samples, int frames, int channels, int sampleRate) {
    if (frames <= 0 || channels <= 0 || sampleRate <= 0) return;
    const int hold = static_cast<int>(kHoldSeconds * sampleRate);
    // The share of the distance to 1 regained per frame: at 48000 Hz it is 1 - exp(-1/4800), about
    // 0.0002.
    const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)));
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<std::size_t>(f) * channels;
        float peak = 0;
        for (int c = 0; c < channels; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0;
            peak = std::max(peak, std::abs(frame[c]));
        }
        // A peak of 2 at gain 1 sets the gain to 0.5.
        if (peak * gain_ > 1.f) {
            gain_ = 1.f / peak;
            holdFrames_ = hold;
        } else if (holdFrames_ > 0) {
            --holdFrames_;
        } else {
            gain_ += (1.f - gain_) * release;
            if (gain_ > 0.9999f) gain_ = 1;
            // The recovered gain must not take this frame over full scale either.
            if (peak * gain_ > 1.f) gain_ = 1.f / peak;
        }
        if (gain_ < 1.f)
            for (int c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain_, -1.f, 1.f);
    }
}

}  // namespace engine
