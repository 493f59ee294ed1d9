/*
 * Checks that the world returned by Tweens::Shared() is driven by the engine's frames and replaced
 * when the engine restarts. The fixture's Steps call runs the frames, so these tests never update
 * the world themselves.
 */
#include "platform/tween.h"

#include "tests/support/EngineTest.h"

namespace {

class EngineTweensTest : public testing_support::EngineTest {};

TEST_F(EngineTweensTest, SharedWorldAdvancesWithTheEngineClock) {
    float value = 0.f;
    tween::Tweens::Shared().To(value, 1.f, 1.f).SetEase(tween::Ease::Linear);
    Steps(30, 1.f / 60);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    // One frame more than the 60 that make a second, because the sum of rounded 1/60 steps may
    // fall just short of 1.
    Steps(31, 1.f / 60);
    EXPECT_FLOAT_EQ(value, 1.f);
}

TEST_F(EngineTweensTest, DelayedCallRunsOnRealTimeWhileTimeIsFrozen) {
    engine::Time::SetTimeScale(0.f);
    bool ran = false;
    tween::Tweens::Shared().DelayedCall(0.25f, [&] { ran = true; });
    // 14 frames are 0.233 s, just short of the 0.25 s delay; two more make 0.267 s.
    Steps(14, 1.f / 60);
    EXPECT_FALSE(ran);
    Steps(2, 1.f / 60);
    EXPECT_TRUE(ran);
}

TEST_F(EngineTweensTest, EachEngineHasItsOwnWorld) {
    float value = 0.f;
    tween::Tweens::Shared().To(value, 1.f, 1.f).SetId("left-over");
    RestartEngine();
    EXPECT_FALSE(tween::Tweens::Shared().IsTweening("left-over"));
}

}  // namespace
