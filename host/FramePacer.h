#pragma once
// Keeps a host to the app's frame-rate target (no driver here promises vsync) and keeps the
// frame-time read-out. A frame has three figures: the renderer's own submission time, the
// frame as submitted (the app's work and every GL call made, which the rasteriser may not
// have carried out yet), and the frame finished (the GL work done too).
#include "platform/engine/Time.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace host {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // `now` reads the wall clock; tests hand in their own.
    explicit FramePacer(std::function<Clock::time_point()> now = &Clock::now);

    // Marks the start of a frame; returns the real seconds since the previous one.
    float BeginFrame();
    // The app's frame has returned with everything submitted; the renderer spent
    // `renderMilliseconds` of it in its calls.
    void FrameSubmitted(double renderMilliseconds);
    // The GL work of the frame is done (after a finish).
    void FrameFinished();
    // Sleeps until the next frame is due at the app's target rate (60 when it sets none).
    void WaitForNextFrame();

    double lastSubmittedMilliseconds() const { return lastSubmittedMs_; }
    double lastFinishedMilliseconds() const { return lastFinishedMs_; }
    // The last frame's figures, as the engine hands them to its frame-timing listeners.
    engine::FrameTiming lastTiming() const {
        return {lastFinishedMs_, lastSubmittedMs_, lastRenderMs_, lastIntervalMs_};
    }
    double meanSubmittedMilliseconds() const { return Mean(totalSubmittedMs_); }
    double meanFinishedMilliseconds() const { return Mean(totalFinishedMs_); }
    double meanRenderMilliseconds() const { return Mean(totalRenderMs_); }
    // Frames per second over the last second or so.
    double framesPerSecond() const { return fps_; }
    std::uint64_t frames() const { return frames_; }

private:
    double Mean(double total) const { return frames_ ? total / static_cast<double>(frames_) : 0; }
    double MillisecondsSinceStart() const;

    std::function<Clock::time_point()> now_;
    Clock::time_point frameStart_, nextDue_, fpsWindowStart_;
    std::uint64_t frames_ = 0, fpsWindowFrames_ = 0;
    double lastSubmittedMs_ = 0, lastFinishedMs_ = 0, lastRenderMs_ = 0, lastIntervalMs_ = 0;
    double totalSubmittedMs_ = 0, totalFinishedMs_ = 0, totalRenderMs_ = 0, fps_ = 0;
};

// "mean frame 2.51 ms finished (0.10 ms submitted, of which render 0.05 ms)".
std::string FrameTimeSummary(const FramePacer& pacer);

}  // namespace host
