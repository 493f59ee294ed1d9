/*
 * Checks in which frame, and at which step of it, a waiting routine resumes, and what ends it. The
 * routines are free coroutines that write to g_log or through pointers to the test's locals, so
 * those locals have to outlive the waits. Most tests start them on the fixture's host component,
 * step the engine, then compare the log, the counters or the recorded frame number. A resumedAt of
 * -1 means the routine has not resumed yet.
 */
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Notes the frame loop's steps around the routines it runs.
class StepMarker : public Component {
public:
    void OnFrame() override { g_log.push_back("frame" + std::to_string(Time::frameCount())); }
    void OnAfterFrame() override { g_log.push_back("after" + std::to_string(Time::frameCount())); }
};

class Host : public Component {};

// The name is taken by value because a coroutine keeps its parameters across a suspension; a
// reference to a temporary string would dangle by the time it resumes.
Routine WaitFrame(std::string name) {
    g_log.push_back(name + ".start");
    co_await NextFrame{};
    g_log.push_back(name + ".resumed" + std::to_string(Time::frameCount()));
}

Routine WaitEndOfFrame(std::string name) {
    g_log.push_back(name + ".start");
    co_await EndOfFrame{};
    g_log.push_back(name + ".resumed" + std::to_string(Time::frameCount()));
}

Routine WaitSeconds(float s, int* resumedAt) {
    co_await Seconds{s};
    *resumedAt = static_cast<int>(Time::frameCount());
}

Routine WaitRealtime(float s, int* resumedAt) {
    co_await SecondsRealtime{s};
    *resumedAt = static_cast<int>(Time::frameCount());
}

// Counts once inside the start and once per later frame, so n frames give n + 1. It never returns,
// so it runs until its owner stops it.
Routine Counter(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

Routine Inner(std::vector<int>* order) {
    order->push_back(2);
    co_await NextFrame{};
    order->push_back(3);
}

Routine Outer(std::vector<int>* order) {
    order->push_back(1);
    co_await Inner(order);
    order->push_back(4);
}

// Ends without suspending; co_return is what makes it a coroutine at all.
Routine ImmediateInner(std::vector<int>* order) {
    order->push_back(2);
    co_return;
}

Routine OuterOfImmediate(std::vector<int>* order) {
    order->push_back(1);
    co_await ImmediateInner(order);
    order->push_back(3);
}

Routine WaitUntil(bool* flag, bool* done) {
    co_await Until{[flag] { return *flag; }};
    *done = true;
}

Routine WaitOperation(AsyncOperation op, int* resumedAt) {
    co_await op;
    *resumedAt = static_cast<int>(Time::frameCount());
}

class Starter : public Component {
public:
    void OnFrame() override {
        // Starts the routines in the first frame only; otherwise the second frame would log two
        // more starts.
        if (Time::frameCount() != 1) return;
        StartRoutine(WaitEndOfFrame("eof"));
        StartRoutine(WaitFrame("next"));
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        host = SceneObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, EndOfFrameAndNextFrameWaitsLandInTheirSteps) {
    SceneObject* o = SceneObject::Create("o");
    // Added before Starter, so its frame line comes ahead of the two start lines.
    o->AddComponent<StepMarker>();
    o->AddComponent<Starter>();
    Steps(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame1", "eof.start", "next.start", "after1", "eof.resumed1",
                                               "frame2", "next.resumed2", "after2"}));
}

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    host->StartRoutine(WaitFrame("r"));
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.start"}));
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrame) {
    // Moves the count to frame 1, so the routine starts there and is expected to resume in frame
    // 2.
    Step();
    int at = -1;
    host->StartRoutine(WaitSeconds(0.f, &at));
    EXPECT_EQ(at, -1);
    Step();
    EXPECT_EQ(at, 2);
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleAndRealtimeWaitDoesNot) {
    int scaled = -1, real = -1;
    host->StartRoutine(WaitSeconds(0.5f, &scaled));
    host->StartRoutine(WaitRealtime(0.5f, &real));
    Time::SetTimeScale(0.5f);
    // At 0.02 s a frame the real wait ends in frame 25. The scaled clock gains only 0.01 s a frame
    // and needs 50, which the next 20 steps reach.
    Steps(30, 0.02f);  // 0.6 s real, 0.3 s scaled
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(real, 25);
    Steps(20, 0.02f);
    EXPECT_EQ(scaled, 50);
}

TEST_F(RoutineTest, DeactivatingOwnerEndsRoutinesButDisablingComponentDoesNot) {
    int count = 0;
    host->StartRoutine(Counter(&count));
    host->SetEnabled(false);
    Steps(2);
    // One count at the start and one for each of two frames, although the component is disabled.
    EXPECT_EQ(count, 3);
    host->sceneObject()->SetActive(false);
    // Activating again doesn't bring the ended routine back, so the count stays at 3.
    host->sceneObject()->SetActive(true);
    Steps(2);
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StopRoutineEndsIt) {
    int count = 0;
    RoutineHandle h = host->StartRoutine(Counter(&count));
    EXPECT_TRUE(host->IsRunning(h));
    // A separate copy, so the last check doesn't depend on what StopRoutine does to the handle it
    // is given.
    RoutineHandle copy = h;
    host->StopRoutine(h);
    Steps(3);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(host->IsRunning(copy));
}

TEST_F(RoutineTest, NestedRoutineResumesCallerWhenItEnds) {
    std::vector<int> order;
    host->StartRoutine(Outer(&order));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));

    std::vector<int> immediate;
    host->StartRoutine(OuterOfImmediate(&immediate));
    // No Step is needed: the inner routine ends at once and its caller goes on within the start
    // call.
    EXPECT_EQ(immediate, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, UntilChecksFromNextFrame) {
    // The flag is already true, yet the wait still lasts until the next frame.
    bool flag = true, done = false;
    host->StartRoutine(WaitUntil(&flag, &done));
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, DestroyingOwnerEndsRoutines) {
    int count = 0;
    host->StartRoutine(Counter(&count));
    Destroy(host->sceneObject());
    Steps(3);
    // One count at the start and one in the frame of the destroy; the two frames after it add
    // none.
    EXPECT_EQ(count, 2);  // the frame of the destroy still resumes it
}

TEST_F(RoutineTest, AwaitedBackgroundOperationResumesWhenItCompletes) {
    SceneManager::RegisterScene("RoutineScene", [](Scene&) {});
    int at = -1;
    host->sceneObject()->MarkPersistent();
    host->StartRoutine(WaitOperation(SceneManager::LoadSceneAsync("RoutineScene", LoadSceneMode::Additive), &at));
    EXPECT_EQ(at, -1);
    Step();
    // The load completes and the waiting routine resumes within the same frame.
    EXPECT_EQ(at, 1);
}

}  // namespace
