#include "host/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(FramePacer, FinishedFrameTimeHoldsTheRasterisersWorkBesideTheSubmission) {
    host::FramePacer::Clock::time_point now{};
    host::FramePacer pacer([&] { return now; });
    for (int i = 0; i < 4; ++i) {
        pacer.BeginFrame();
        now += 100us;  // the app's frame and its GL calls return
        pacer.FrameSubmitted(0.05);
        now += 2400us;  // the rasteriser finishes
        pacer.FrameFinished();
        now += 14166us;  // waiting for the next frame counts in neither
    }
    EXPECT_NEAR(pacer.meanSubmittedMilliseconds(), 0.1, 1e-9);
    EXPECT_NEAR(pacer.meanFinishedMilliseconds(), 2.5, 1e-9);
    EXPECT_NEAR(pacer.meanRenderMilliseconds(), 0.05, 1e-9);
    EXPECT_EQ(host::FrameTimeSummary(pacer), "mean frame 2.50 ms finished (0.10 ms submitted, of which render 0.05 ms)");
    // What the engine's frame-timing listeners (the frame-rate monitor) are handed.
    const engine::FrameTiming last = pacer.lastTiming();
    EXPECT_NEAR(last.finishedMilliseconds, 2.5, 1e-9);
    EXPECT_NEAR(last.submittedMilliseconds, 0.1, 1e-9);
    EXPECT_NEAR(last.renderMilliseconds, 0.05, 1e-9);
    EXPECT_NEAR(last.intervalMilliseconds, 16.666, 1e-9);
}

TEST(FramePacer, FrameWithoutAFinishCountsAsFinishedWhenSubmitted) {
    host::FramePacer::Clock::time_point now{};
    host::FramePacer pacer([&] { return now; });
    pacer.BeginFrame();
    now += 3ms;
    pacer.FrameSubmitted(1.0);
    EXPECT_NEAR(pacer.lastFinishedMilliseconds(), 3.0, 1e-9);
    EXPECT_NEAR(pacer.meanFinishedMilliseconds(), 3.0, 1e-9);
}

}  // namespace
