#include "host/FramePacer.h"

#include "platform/engine/Application.h"

#include <thread>

namespace host {

FramePacer::FramePacer() : frameStart_(Clock::now()), nextDue_(frameStart_), fpsWindowStart_(frameStart_) {}

float FramePacer::BeginFrame() {
    Clock::time_point now = Clock::now();
    double elapsed = std::chrono::duration<double, std::milli>(now - frameStart_).count();
    frameStart_ = now;
    if (frames_ > 0) {
        lastFrameMs_ = elapsed;
        totalFrameMs_ += elapsed;
    }
    ++frames_;
    ++fpsWindowFrames_;
    double window = std::chrono::duration<double>(now - fpsWindowStart_).count();
    if (window >= 1.0) {
        fps_ = static_cast<double>(fpsWindowFrames_ - 1) / window;
        fpsWindowStart_ = now;
        fpsWindowFrames_ = 1;
    }
    return frames_ > 1 ? static_cast<float>(elapsed / 1000.0) : 0.f;
}

void FramePacer::EndFrame(double renderMilliseconds, bool wait) {
    totalRenderMs_ += renderMilliseconds;
    if (!wait) return;
    int target = engine::Application::targetFrameRate();
    if (target <= 0) target = 60;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    nextDue_ += period;
    Clock::time_point now = Clock::now();
    // After a long stall start afresh instead of racing to catch up.
    if (nextDue_ < now - period) nextDue_ = now;
    std::this_thread::sleep_until(nextDue_);
}

}  // namespace host
