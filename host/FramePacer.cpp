/*
 * Measures frames and spaces them out to the target rate. A host calls BeginFrame, FrameSubmitted,
 * FrameFinished if it waits for the GL work, and then WaitForNextFrame; the submitted and finished
 * times all count from the start that BeginFrame recorded.
 */
#include "host/FramePacer.h"

#include "platform/engine/Application.h"

#include <fmt/format.h>

#include <thread>

namespace host {

// The members are initialised in the order they are declared, so now_ is ready before frameStart_
// calls it.
FramePacer::FramePacer(std::function<Clock::time_point()> now)
    : now_(std::move(now)), frameStart_(now_()), nextDue_(frameStart_), fpsWindowStart_(frameStart_) {}

float FramePacer::BeginFrame() {
    const Clock::time_point now = now_();
    const double elapsed = std::chrono::duration<double>(now - frameStart_).count();
    frameStart_ = now;
    ++frames_;
    ++fpsWindowFrames_;
    const double window = std::chrono::duration<double>(now - fpsWindowStart_).count();
    if (window >= 1.0) {
        // The frame that closes a window also opens the next, so one is subtracted: 61 starts
        // across 1.0 s are 60 intervals, or 60 frames per second.
        fps_ = static_cast<double>(fpsWindowFrames_ - 1) / window;
        fpsWindowStart_ = now;
        fpsWindowFrames_ = 1;
    }
    lastIntervalMs_ = frames_ > 1 ? elapsed * 1000.0 : 0.0;
    // The first frame has no predecessor, so it reports 0 instead of the time since construction.
    return frames_ > 1 ? static_cast<float>(elapsed) : 0.f;
}

double FramePacer::MillisecondsSinceStart() const {
    return std::chrono::duration<double, std::milli>(now_() - frameStart_).count();
}

void FramePacer::FrameSubmitted(double renderMilliseconds) {
    lastSubmittedMs_ = MillisecondsSinceStart();
    totalSubmittedMs_ += lastSubmittedMs_;
    lastRenderMs_ = renderMilliseconds;
    totalRenderMs_ += renderMilliseconds;
    // Until a finish is reported the frame counts as finished when submitted.
    lastFinishedMs_ = lastSubmittedMs_;
    totalFinishedMs_ += lastFinishedMs_;
}

void FramePacer::FrameFinished() {
    const double finished = MillisecondsSinceStart();
    // Only the difference is added, as submission already counted: submitted at 2 ms and finished
    // at 5 ms adds 2 + 3 = 5.
    totalFinishedMs_ += finished - lastFinishedMs_;
    lastFinishedMs_ = finished;
}

void FramePacer::WaitForNextFrame() {
    int target = engine::Application::targetFrameRate();
    if (target <= 0) target = 60;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    // The due time advances from the previous due time, not from now, so a late wake-up does not
    // shift the frames after it.
    nextDue_ += period;
    const Clock::time_point now = now_();
    // After a long stall start afresh instead of racing to catch up.
    if (nextDue_ < now - period) nextDue_ = now;
    std::this_thread::sleep_until(nextDue_);
}

std::string FrameTimeSummary(const FramePacer& pacer) {
    return fmt::format("mean frame {:.2f} ms finished ({:.2f} ms submitted, of which render {:.2f} ms)",
                       pacer.meanFinishedMilliseconds(), pacer.meanSubmittedMilliseconds(),
                       pacer.meanRenderMilliseconds());
}

}  // namespace host
