// Work the frame runs on behalf of others (deliveries from other threads, background
// completions, the tween step, rendering) is guarded like the hooks: one that throws is logged
// with its source and the rest still runs.
#include "platform/engine/MainThread.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <stdexcept>

using namespace engine;

namespace {

struct Stage {
    const char* name;
    // Subscribes `work` twice to the stage: the first time it throws.
    std::function<void(const std::function<void()>& thrower, const std::function<void()>& work)> subscribe;
    const char* source;  // the error line's source
};

int g_keyA, g_keyB;

const Stage kStages[] = {
    {"Delivery",
     [](auto& thrower, auto& work) {
         MainThread::Post(thrower, "The answer handler of http://example.test/user");
         MainThread::Post(work);
     },
     "The answer handler of http://example.test/user threw: boom"},
    {"BackgroundCompletion",
     [](auto& thrower, auto& work) {
         SceneManager::RegisterScene("GuardedEmpty", [](Scene&) {});
         AsyncOperation op = SceneManager::LoadSceneAsync("GuardedEmpty", LoadSceneMode::Additive);
         op.OnCompleted(&g_keyA, thrower);
         op.OnCompleted(&g_keyB, work);
     },
     "A background operation's completion threw: boom"},
    {"TweenStep",
     [](auto& thrower, auto& work) {
         Engine::Current().onTweenStep().Add(&g_keyA, thrower);
         Engine::Current().onTweenStep().Add(&g_keyB, work);
     },
     "The tween step threw: boom"},
    {"Rendering",
     [](auto& thrower, auto& work) {
         Engine::Current().onRender().Add(&g_keyA, thrower);
         Engine::Current().onRender().Add(&g_keyB, work);
     },
     "Rendering threw: boom"},
};

class GuardedStagesTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(GuardedStagesTest, ThrowingWorkIsLoggedWithItsSourceAndTheNextItemStillRuns) {
    LogCapture log;
    bool thrown = false;
    int ran = 0;
    GetParam().subscribe(
        [&] {
            if (std::exchange(thrown, true)) return;
            throw std::runtime_error("boom");
        },
        [&] { ++ran; });
    int afterFrames = 0;
    struct AfterFrame : Component {
        int* count = nullptr;
        void OnAfterFrame() override { ++*count; }
    };
    SceneObject::Create("after")->AddConfigured<AfterFrame>([&](AfterFrame& a) { a.count = &afterFrames; });
    Steps(2);
    EXPECT_TRUE(thrown);
    EXPECT_GE(ran, 1);
    EXPECT_EQ(afterFrames, 2) << "the frame went on";
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().source));
}

INSTANTIATE_TEST_SUITE_P(EveryStage, GuardedStagesTest, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<Stage>& info) { return std::string(info.param.name); });

}  // namespace
