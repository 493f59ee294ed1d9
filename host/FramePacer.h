#pragma once
// Keeps a host to the app's frame-rate target (no driver here promises vsync) and keeps the
// frame-time read-out: the last frame, a running mean, and the renderer's CPU share.
#include <chrono>
#include <cstdint>

namespace host {

class FramePacer {
public:
    FramePacer();

    // Marks the start of a frame; returns the real seconds since the previous one.
    float BeginFrame();
    // Records the frame's render submission time and, when `wait` is set, sleeps until the
    // next frame is due at the app's target rate (60 when it sets none).
    void EndFrame(double renderMilliseconds, bool wait);

    // Wall time from one frame's start to the next.
    double lastFrameMilliseconds() const { return lastFrameMs_; }
    double meanFrameMilliseconds() const { return frames_ > 1 ? totalFrameMs_ / static_cast<double>(frames_ - 1) : 0; }
    double meanRenderMilliseconds() const { return frames_ ? totalRenderMs_ / static_cast<double>(frames_) : 0; }
    // Frames per second over the last second or so.
    double framesPerSecond() const { return fps_; }
    std::uint64_t frames() const { return frames_; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart_, nextDue_, fpsWindowStart_;
    std::uint64_t frames_ = 0, fpsWindowFrames_ = 0;
    double lastFrameMs_ = 0, totalFrameMs_ = 0, totalRenderMs_ = 0, fps_ = 0;
};

}  // namespace host
