/*
 * Checks that one shared host object runs coroutines started from static code, and that they end
 * with it.
 */
#include "VantorelUtils/StaticRoutineHost.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Vantorel::Utils::StaticRoutineHost;

namespace {

class StaticRoutineHostTest : public testing_support::EngineTest {};

// The counter is held by reference and must outlive the routine. Counting comes before the first
// suspension, so it reads 1 right after the start and 3 after two frames.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await NextFrame{};
    }
}

TEST_F(StaticRoutineHostTest, HostIsBuiltOnceAndRunsRoutinesUntilDestroyed) {
    int frames = 0;
    RoutineHandle handle = StaticRoutineHost::StartRoutine(CountFrames(frames));
    EXPECT_TRUE(handle);
    EXPECT_EQ(frames, 1);
    StaticRoutineHost* host = StaticRoutineHost::Build();
    EXPECT_EQ(StaticRoutineHost::Build(), host);
    EXPECT_EQ(host->objectName(), "StaticRoutineHost");
    Steps(2);
    EXPECT_EQ(frames, 3);
    DestroyImmediate(host->sceneObject());
    Steps(2);
    EXPECT_EQ(frames, 3);
}

}  // namespace
