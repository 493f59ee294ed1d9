/*
 * Tests the play logic shared by the tweeners through float and colour versions that record what
 * they are asked to apply. The fixture puts a recording tweener and a probe on one object; the
 * probe starts plays inside a frame's update and notes what stood after the updates, and the tests
 * then step frames and compare the values. A play of non-zero length applies its starting value
 * inside the call and moves on at the end of each frame. State, direction, finish count and the
 * stored routine are checked separately, since each can be wrong while the values look right.
 */
#include "app/tween/ValueTweeners.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <vector>

using namespace engine;
using app::ColorTweener;
using app::FloatTweener;
using app::TweenDirection;
using app::TweenState;
using app::TweenStyle;

namespace {

constexpr float kFrame = 0.25f;

// A float tweener that records every value it is asked to apply.
class RecordingTweener : public FloatTweener {
public:
    std::vector<float> applied;
    int finishedCount = 0;

    void OnCreate() override {
        onTweenFinished.Add(this, &RecordingTweener::CountFinish);
        FloatTweener::OnCreate();
    }
    float last() const { return applied.empty() ? -1.f : applied.back(); }
    // Looks at the stored routine rather than the state, which could read Inactive while a routine
    // still runs.
    bool HasRoutine() const { return IsRunning(transitionRoutine); }

protected:
    void OnValueSet(float value) override { applied.push_back(value); }

private:
    void CountFinish() { ++finishedCount; }
};

class RecordingColorTweener : public ColorTweener {
public:
    Color last;

protected:
    void OnValueSet(Color value) override { last = value; }
};

// Runs an action once during the next frame's update and notes, after that frame's updates,
// the value the watched tweener was showing.
class FrameProbe : public Component {
public:
    std::function<void()> action;
    const RecordingTweener* watched = nullptr;
    std::vector<float> seenAfterUpdates;

    void OnFrame() override {
        if (!action) return;
        // The action is taken out and cleared before it runs, so it happens once and may itself
        // set a new one. The explicit null is needed because a moved-from function isn't
        // guaranteed to be empty.
        auto run = std::move(action);
        action = nullptr;
        run();
    }
    void OnAfterFrame() override {
        // Updates are over at this point but the end-of-frame step is still to come, so on the
        // starting frame this sees 0 and not 2.5.
        if (watched) seenAfterUpdates.push_back(watched->last());
    }
};

class TweenerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object_ = SceneObject::Create("tweened");
        probe_ = object_->AddComponent<FrameProbe>();
        // Four frames of 0.25 make up the length of 1, so a forward play gains 2.5 a frame.
        tweener_ = object_->AddConfigured<RecordingTweener>([](RecordingTweener& t) {
            t.from = 0;
            t.to = 10;
            t.duration = 1;
        });
        probe_->watched = tweener_;
    }

    // Starts `play` inside the next frame's update; returns the value applied by the call.
    float StartDuringFrame(const std::function<void()>& play) {
        float inCall = -1;
        probe_->action = [&] {
            play();
            inCall = tweener_->last();
        };
        Step(kFrame);
        // By now the frame has ended and last() is already one step further, hence the value saved
        // in the call.
        return inCall;
    }
    // The value standing after each of the next `n` frames.
    std::vector<float> ValuesAfterFrames(int n) {
        std::vector<float> values;
        for (int i = 0; i < n; ++i) {
            Step(kFrame);
            values.push_back(tweener_->last());
        }
        return values;
    }

    SceneObject* object_ = nullptr;
    FrameProbe* probe_ = nullptr;
    RecordingTweener* tweener_ = nullptr;
};

using Values = std::vector<float>;

TEST_F(TweenerTest, PlayForwardAppliesStartInCallThenStepsAtEachEndOfFrame) {
    EXPECT_EQ(StartDuringFrame([&] { tweener_->PlayForward(); }), 0.f);
    EXPECT_EQ(tweener_->last(), 2.5f);                   // the end of the starting frame
    EXPECT_EQ(probe_->seenAfterUpdates, Values({0.f}));  // rendered at time 0
    EXPECT_EQ(ValuesAfterFrames(2), Values({5.f, 7.5f}));
    EXPECT_EQ(tweener_->finishedCount, 0);
    EXPECT_EQ(ValuesAfterFrames(1), Values({10.f}));
    EXPECT_EQ(tweener_->finishedCount, 1);
    EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);
    // A finished Once play drops its direction, which later changes how SetToPercentage counts.
    EXPECT_EQ(tweener_->GetDirection(), TweenDirection::None);
    EXPECT_FALSE(tweener_->HasRoutine());
    EXPECT_EQ(ValuesAfterFrames(2), Values({10.f, 10.f}));
}

TEST_F(TweenerTest, PlayBackwardRunsFromEndToStartAtTheSameMoments) {
    EXPECT_EQ(StartDuringFrame([&] { tweener_->PlayBackward(); }), 10.f);
    EXPECT_EQ(tweener_->last(), 7.5f);
    EXPECT_EQ(ValuesAfterFrames(3), Values({5.f, 2.5f, 0.f}));
    EXPECT_EQ(tweener_->finishedCount, 1);
    EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);
}

TEST_F(TweenerTest, PingPongAlternatesAndFinishesAtEachEnd) {
    tweener_->tweenStyle = TweenStyle::PingPong;
    StartDuringFrame([&] { tweener_->PlayForward(); });
    EXPECT_EQ(ValuesAfterFrames(3), Values({5.f, 7.5f, 10.f}));
    EXPECT_EQ(tweener_->finishedCount, 1);
    // The turn happens in the frame that reaches the end, so the next frame shows 7.5 and 10
    // doesn't stand twice.
    EXPECT_EQ(tweener_->GetDirection(), TweenDirection::Backward);
    EXPECT_EQ(ValuesAfterFrames(4), Values({7.5f, 5.f, 2.5f, 0.f}));
    EXPECT_EQ(tweener_->finishedCount, 2);
    EXPECT_EQ(tweener_->GetDirection(), TweenDirection::Forward);
    EXPECT_EQ(ValuesAfterFrames(1), Values({2.5f}));
    EXPECT_TRUE(tweener_->isPlaying());
}

TEST_F(TweenerTest, LoopSnapsBackToStartAfterEachEnd) {
    tweener_->tweenStyle = TweenStyle::Loop;
    StartDuringFrame([&] { tweener_->PlayForward(); });
    // Finish and restart fall in the same frame, so the start value is what remains standing, not
    // 10.
    EXPECT_EQ(ValuesAfterFrames(3), Values({5.f, 7.5f, 0.f}));
    EXPECT_EQ(tweener_->finishedCount, 1);
    EXPECT_EQ(ValuesAfterFrames(4), Values({2.5f, 5.f, 7.5f, 0.f}));
    EXPECT_EQ(tweener_->finishedCount, 2);
}

TEST_F(TweenerTest, LoopRestartsForwardsAfterABackwardPlay) {
    tweener_->tweenStyle = TweenStyle::Loop;
    StartDuringFrame([&] { tweener_->PlayBackward(); });
    EXPECT_EQ(ValuesAfterFrames(4), Values({5.f, 2.5f, 0.f, 2.5f}));
    EXPECT_EQ(tweener_->GetDirection(), TweenDirection::Forward);
}

TEST_F(TweenerTest, PauseFreezesValueAndTimeUntilResume) {
    StartDuringFrame([&] { tweener_->PlayForward(); });
    tweener_->Pause();
    EXPECT_EQ(tweener_->GetState(), TweenState::Paused);
    EXPECT_FALSE(tweener_->isPlaying());
    EXPECT_EQ(ValuesAfterFrames(3), Values({2.5f, 2.5f, 2.5f}));
    tweener_->Resume();
    EXPECT_EQ(ValuesAfterFrames(3), Values({5.f, 7.5f, 10.f}));
    EXPECT_EQ(tweener_->finishedCount, 1);
}

TEST_F(TweenerTest, PauseAndResumeLeaveOtherStatesAlone) {
    // A tweener at rest can't be started by Resume, nor can Pause leave it in a state that Resume
    // would continue.
    tweener_->Resume();
    EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);
    tweener_->Pause();
    EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);
}

TEST_F(TweenerTest, PlayBackwardHalfWayJumpsToEndAndRunsBack) {
    StartDuringFrame([&] { tweener_->PlayForward(); });
    EXPECT_EQ(ValuesAfterFrames(1), Values({5.f}));
    // The new play doesn't go back from 5; it replaces the running one and starts at its own end,
    // 10. The play that was cut short raises no finish.
    tweener_->PlayBackward();
    EXPECT_EQ(tweener_->last(), 10.f);
    EXPECT_EQ(ValuesAfterFrames(4), Values({7.5f, 5.f, 2.5f, 0.f}));
    EXPECT_EQ(tweener_->finishedCount, 1);
}

TEST_F(TweenerTest, PlayAfterSetToPercentageStartsAtItsStartEnd) {
    struct Case {
        const char* name;
        std::function<void()> play;
        float inCall;
        Values after;
    };
    const std::vector<Case> cases = {
        {"forward", [&] { tweener_->PlayForward(); }, 0.f, {2.5f, 5.f, 7.5f, 10.f}},
        {"backward", [&] { tweener_->PlayBackward(); }, 10.f, {7.5f, 5.f, 2.5f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no play direction in force this puts the value at 6, and neither play continues
        // from there.
        tweener_->SetToPercentage(40);
        EXPECT_EQ(StartDuringFrame(c.play), c.inCall);
        Values seen = {tweener_->last()};
        const Values rest = ValuesAfterFrames(3);
        seen.insert(seen.end(), rest.begin(), rest.end());
        EXPECT_EQ(seen, c.after);
        EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);
    }
}

TEST_F(TweenerTest, SetToPercentageFollowsTheDirectionOfTheLastPlay) {
    struct Case {
        const char* name;
        std::function<void(RecordingTweener&)> before;
        float percentage;
        float expected;
    };
    // The percentage counts along the direction of the last play: 20 gives 2 after a forward one
    // and 8 after a backward one. With no play yet it counts from the end, also giving 8, and
    // values beyond 0 and 100 are clamped.
    const std::vector<Case> cases = {
        {"never played", [](RecordingTweener&) {}, 20, 8},
        {"stopped during a forward play",
         [](RecordingTweener& t) {
             t.PlayForward();
             t.StopTween();
         },
         20, 2},
        {"stopped during a backward play",
         [](RecordingTweener& t) {
             t.PlayBackward();
             t.StopTween();
         },
         20, 8},
        {"above 100 during a forward play", [](RecordingTweener& t) { t.PlayForward(); }, 150, 10},
        {"below 0 during a forward play", [](RecordingTweener& t) { t.PlayForward(); }, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tweener_->SetToBeginning();
        c.before(*tweener_);
        tweener_->SetToPercentage(c.percentage);
        EXPECT_FLOAT_EQ(tweener_->last(), c.expected);
        // The last two cases arrive with a play still running, so setting a percentage also has to
        // end it.
        EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);
    }
}

TEST_F(TweenerTest, SetToPercentageAfterAFinishedOncePlayCountsFromTheEnd) {
    StartDuringFrame([&] { tweener_->PlayForward(); });
    ValuesAfterFrames(3);
    ASSERT_EQ(tweener_->finishedCount, 1);
    ASSERT_EQ(tweener_->GetDirection(), TweenDirection::None);
    tweener_->SetToPercentage(20);
    EXPECT_FLOAT_EQ(tweener_->last(), 8.f);
}

TEST_F(TweenerTest, FinishHandlerThatPlaysAgainKeepsOnceTweenForward) {
    tweener_->onTweenFinished.Add(this, [this] {
        // The counting handler was added first, so the count is already 1 when this one sees the
        // first finish.
        if (tweener_->finishedCount == 1) tweener_->PlayForward();
    });
    StartDuringFrame([&] { tweener_->PlayForward(); });
    ValuesAfterFrames(3);
    EXPECT_EQ(tweener_->finishedCount, 1);
    // The finish must not reset the direction to None after the handler has set a new play going.
    EXPECT_EQ(tweener_->GetDirection(), TweenDirection::Forward);
    EXPECT_TRUE(tweener_->isPlaying());
    EXPECT_EQ(ValuesAfterFrames(4), Values({2.5f, 5.f, 7.5f, 10.f}));
    EXPECT_EQ(tweener_->finishedCount, 2);
    EXPECT_EQ(tweener_->GetDirection(), TweenDirection::None);
}

TEST_F(TweenerTest, ZeroDurationFinishesInsideTheStartingCall) {
    for (TweenStyle style : {TweenStyle::Once, TweenStyle::Loop, TweenStyle::PingPong}) {
        SCOPED_TRACE(static_cast<int>(style));
        tweener_->duration = 0;
        tweener_->tweenStyle = style;
        const int finishedBefore = tweener_->finishedCount;
        // Loop and PingPong have to stop here as well, because a repeat that takes no time would
        // go round without end inside the call.
        tweener_->PlayForward();
        EXPECT_EQ(tweener_->last(), 10.f);
        EXPECT_EQ(tweener_->finishedCount, finishedBefore + 1);
        EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);
        EXPECT_FALSE(tweener_->HasRoutine());
    }
}

TEST_F(TweenerTest, PlayStartedByAZeroDurationFinishIsTheOneLaterPlaysReplace) {
    tweener_->duration = 0;
    tweener_->onTweenFinished.Add(this, [this] {
        if (tweener_->finishedCount > 1) return;
        tweener_->duration = 1;
        // This play starts while the outer PlayForward is still running, so the outer call must
        // not overwrite the stored routine on its way out. A later play stops whatever is stored
        // and would otherwise leave this one running beside it.
        tweener_->PlayForward();
    });
    tweener_->PlayForward();
    ASSERT_TRUE(tweener_->HasRoutine());
    StartDuringFrame([&] { tweener_->PlayForward(); });
    EXPECT_EQ(tweener_->last(), 2.5f);  // one routine advancing, not two
}

TEST_F(TweenerTest, StopTweenKeepsValueAndDirectionAndEndsTheRoutine) {
    StartDuringFrame([&] { tweener_->PlayForward(); });
    tweener_->StopTween();
    EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);
    EXPECT_EQ(tweener_->GetDirection(), TweenDirection::Forward);
    EXPECT_FALSE(tweener_->HasRoutine());
    EXPECT_EQ(ValuesAfterFrames(2), Values({2.5f, 2.5f}));
}

TEST_F(TweenerTest, DisabledComponentIgnoresPlaysAndSetsButKeepsARunningPlay) {
    tweener_->SetEnabled(false);
    tweener_->PlayForward();
    tweener_->SetToEnd();
    tweener_->SetToPercentage(50);
    EXPECT_TRUE(tweener_->applied.empty());
    EXPECT_EQ(tweener_->GetState(), TweenState::Inactive);

    tweener_->SetEnabled(true);
    StartDuringFrame([&] { tweener_->PlayForward(); });
    // Disabling blocks new calls but not the routine, so the next frame still moves on to 5.
    tweener_->SetEnabled(false);
    EXPECT_EQ(ValuesAfterFrames(1), Values({5.f}));
}

TEST_F(TweenerTest, AlteredEndValueKeepsTheAmountOfThePlayInProgress) {
    StartDuringFrame([&] { tweener_->PlayForward(); });
    tweener_->AlterEndValue(20);
    // The steps still use the span of 10 taken when the play started, not the new one of 20.
    EXPECT_EQ(ValuesAfterFrames(2), Values({5.f, 7.5f}));
    EXPECT_EQ(ValuesAfterFrames(1), Values({20.f}));  // the finish applies the new end
}

TEST_F(TweenerTest, ColorTweenerFollowsAnAlteredEndDuringThePlay) {
    auto* colour = object_->AddConfigured<RecordingColorTweener>([](RecordingColorTweener& t) {
        t.from = Color(0, 0, 0, 0);
        t.to = Color(1, 0.5f, 0, 1);
    });
    colour->PlayForward();  // before any frame: no time passes in the call
    EXPECT_EQ(colour->last, Color(0, 0, 0, 0));
    Steps(3, kFrame);
    EXPECT_EQ(colour->last, Color(0.5f, 0.25f, 0, 0.5f));
    colour->AlterEndValue(Color(0, 1, 0, 1));
    Step(kFrame);
    // Colours are blended between the current ends at each step: three quarters of the way from
    // clear black to the new end gives 0.75 green and 0.75 alpha.
    EXPECT_EQ(colour->last, Color(0, 0.75f, 0, 0.75f));
}

TEST_F(TweenerTest, PlayOnAwakeStartsFromTheBeginningWhenCreated) {
    auto* awake = object_->AddConfigured<RecordingTweener>([](RecordingTweener& t) {
        t.from = 3;
        t.to = 5;
        t.playOnAwake = true;
    });
    EXPECT_EQ(awake->applied.front(), 3.f);
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_EQ(awake->GetDirection(), TweenDirection::Forward);

    // The inactive object leaves room to disable the component before the object is activated,
    // which is when a play would begin.
    SceneObject* hidden = SceneObject::CreateInactive("hidden");
    auto* disabled =
        hidden->AddConfigured<RecordingTweener>([](RecordingTweener& t) { t.playOnAwake = true; });
    disabled->SetEnabled(false);
    hidden->SetActive(true);
    EXPECT_TRUE(disabled->applied.empty());
    EXPECT_FALSE(disabled->isPlaying());
}

TEST_F(TweenerTest, CustomCurveShapesTheFactorAndTheValueStaysLinearInIt) {
    tweener_->curve = app::EasingCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    StartDuringFrame([&] { tweener_->PlayForward(); });
    EXPECT_EQ(ValuesAfterFrames(2), Values({10.f, 10.f}));
    // The three latest values are 5, 10 and 10. A quarter second lies half-way between the keys at
    // 0 and 0.5, where flat tangents give a factor of 0.5.
    EXPECT_FLOAT_EQ(tweener_->applied[tweener_->applied.size() - 3], 5.f);  // curve(0.25)
}

}  // namespace
