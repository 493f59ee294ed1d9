/*
 * Drives an FpsMonitor with made-up frame timings and reads back its rate, label and bar graph.
 * Make puts the monitor under a canvas; Run then advances the engine and reports a timing after
 * each step, which is how data reaches the monitor. The remaining tests cover unusable timings,
 * the end of the subscription when the monitor is destroyed, and builds where it hides itself.
 */
#include "platform/engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/fps_monitor.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

class FpsMonitorTest : public testing_support::EngineTest {
protected:
    platform::FpsMonitor* Make() {
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        return SceneObject::Create("FpsMonitor", &canvas->transform())->AddComponent<platform::FpsMonitor>();
    }
    // Frames of `dt` seconds, each reported by the host as taking `finishedMs`.
    void Run(int frames, double finishedMs, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            Step(dt);
            // Submitted and render times are fixed shares of the total: 10 ms gives 2.5 and 1.0.
            // No real interval is passed, so the rate follows `dt`.
            Engine::Current().onFrameTimed().Invoke({finishedMs, finishedMs * 0.25, finishedMs * 0.1});
        }
    }
    static std::string Label(platform::FpsMonitor* m) {
        return m->sceneObject()->GetComponentInChildren<Text>()->text;
    }
};

TEST_F(FpsMonitorTest, ShowsTheHostsFrameTimesAndTheRate) {
    auto* monitor = Make();
    Run(120, 10.0);
    EXPECT_NEAR(monitor->framesPerSecond(), 60, 0.5);
    EXPECT_EQ(Label(monitor), "60 fps  10.0 ms (2.5 ms submitted, render 1.0 ms)");
    Run(60, 20.0, 1.f / 30.f);  // two seconds at 30 frames per second
    EXPECT_NEAR(monitor->framesPerSecond(), 30, 0.5);
    EXPECT_EQ(Label(monitor), "30 fps  20.0 ms (5.0 ms submitted, render 2.0 ms)");
}

TEST_F(FpsMonitorTest, HostsRealIntervalsWinOverTheEngineClock) {
    auto* monitor = Make();
    // A headless run steps the engine by a fixed 1/60 s while real frames take 40 ms.
    for (int i = 0; i < 100; ++i) {
        Step();
        // The fourth value is the real interval: 1000 / 40 = 25 frames per second, where the
        // engine clock alone would give 60.
        Engine::Current().onFrameTimed().Invoke({35.0, 30.0, 10.0, 40.0});
    }
    EXPECT_NEAR(monitor->framesPerSecond(), 25, 0.5);
}

TEST_F(FpsMonitorTest, GraphShowsTheLastSecondsAndMarksSlowFrames) {
    auto* monitor = Make();
    Run(240, 10.0);  // four seconds: the first has left the three-second graph
    // Held by reference, so the later checks see the bars as they are after further frames.
    const auto& heights = monitor->barHeights();
    ASSERT_FALSE(heights.empty());
    // A height of 1 stands for 50 ms, so 10 ms reads 0.2 and the 40 ms frame below reads 0.8.
    for (float h : heights) EXPECT_NEAR(h, 10.0 / 50.0, 1e-6);
    Run(1, 40.0);
    EXPECT_NEAR(heights.back(), 40.0 / 50.0, 1e-6);
    auto bars = monitor->sceneObject()->GetComponentsInChildren<Image>();
    EXPECT_EQ(bars.back()->color, monitor->overBudgetColor);
    EXPECT_EQ(bars[bars.size() / 2]->color, monitor->budgetColor);
    // Once the slow frame is older than the window it is gone from every bar.
    Run(200, 10.0);
    // 200 frames at 1/60 s last 3.33 s, longer than the three-second window.
    for (float h : heights) EXPECT_NEAR(h, 10.0 / 50.0, 1e-6);
}

TEST_F(FpsMonitorTest, HostileTimingsReadAsZero) {
    auto* monitor = Make();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    Step();
    Engine::Current().onFrameTimed().Invoke({nan, -5.0, inf, -inf});
    EXPECT_EQ(monitor->lastTiming().finishedMilliseconds, 0.0);
    EXPECT_EQ(monitor->lastTiming().submittedMilliseconds, 0.0);
    EXPECT_EQ(monitor->lastTiming().renderMilliseconds, 0.0);
    EXPECT_EQ(monitor->lastTiming().intervalMilliseconds, 0.0);
    EXPECT_TRUE(std::isfinite(monitor->framesPerSecond()));
    for (float h : monitor->barHeights()) EXPECT_TRUE(std::isfinite(h));
}

TEST_F(FpsMonitorTest, DestroyedMonitorHearsNothing) {
    auto* monitor = Make();
    DestroyImmediate(monitor->sceneObject());
    Step();
    Engine::Current().onFrameTimed().Invoke({10.0, 1.0, 1.0});
    // The monitor was the one listener, so an empty event shows that it unsubscribed when it was
    // destroyed.
    EXPECT_TRUE(Engine::Current().onFrameTimed().Empty());
}

class FpsMonitorReleaseTest : public FpsMonitorTest {
protected:
    EngineConfig Config() override {
        EngineConfig c = FpsMonitorTest::Config();
        c.developmentBuild = false;
        return c;
    }
};

TEST_F(FpsMonitorReleaseTest, HiddenOutsideDevelopmentBuilds) {
    auto* monitor = Make();
    // No frame has run since Make, so the monitor must already hide itself while it is being
    // added.
    EXPECT_FALSE(monitor->sceneObject()->activeSelf());
    EXPECT_TRUE(Engine::Current().onFrameTimed().Empty());
}

}  // namespace
