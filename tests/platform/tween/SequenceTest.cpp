/*
 * Exercises tween sequences: timelines of child tweens, intervals and callbacks that a Tweens
 * world advances as one. Each test builds its own world, puts a sequence together and moves time
 * on with Step, mostly in quarter seconds, which floats hold exactly. The checks then follow the
 * order of callbacks, the values written and what is left after a kill, a pause, a loop or the
 * loss of a target. Entries have to be added before the first step, since a started sequence takes
 * no more.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tween::Ease;
using tween::Sequence;
using tween::Tweens;

// Passes the same delta as scaled and unscaled time, so the time mode of a tween makes no
// difference in these tests.
void Step(Tweens& tweens, int frames, float delta) {
    for (int i = 0; i < frames; ++i) tweens.Update(delta, delta);
}

TEST(TweenSequence, CallbacksAndChildrenRunInTimelineOrder) {
    Tweens tweens;
    std::vector<std::string> order;
    float a = 0.0f, b = 0.0f;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.To(a, 1.0f, 0.5f).OnComplete([&] { order.push_back("a done"); }))
        .AppendCallback([&] { order.push_back("after a"); })
        .Append(tweens.To(b, 1.0f, 0.5f).OnComplete([&] { order.push_back("b done"); }))
        .InsertCallback(0.0f, [&] { order.push_back("start"); })
        .InsertCallback(0.75f, [&] { order.push_back("middle of b"); })
        .OnComplete([&] { order.push_back("sequence done"); });
    // The two appended tweens make up the length; callbacks inserted at 0 and 0.75 lie within it
    // and add nothing.
    EXPECT_EQ(s.Duration(), 1.0f);
    Step(tweens, 1, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"start"}));
    // At 0.5 s two entries fall due together: the child's own completion comes before the callback
    // appended behind it.
    Step(tweens, 1, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "a done", "after a"}));
    Step(tweens, 2, 0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "a done", "after a", "middle of b",
                                               "b done", "sequence done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, JoinedAndInsertedChildrenPlayTogetherAndReadTheirStartWhenReached) {
    Tweens tweens;
    float alpha = 0.0f, radius = 0.0f;
    Sequence s = tweens.NewSequence();
    // Fade up over 0.25 s, then back down from 0.35 s: the second fade starts from 1.
    s.Append(tweens.To(alpha, 1.0f, 0.25f).SetEase(Ease::Linear))
        .Join(tweens.To(radius, 55.0f, 0.25f).SetEase(Ease::Linear))
        .Insert(0.35f, tweens.To(alpha, 0.0f, 0.25f).SetEase(Ease::Linear));
    // The length is the latest end of a child: 0.35 + 0.25 = 0.6. The joined tween runs beside the
    // first and adds nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 0.6f);
    Step(tweens, 1, 0.125f);
    EXPECT_EQ(alpha, 0.5f);
    EXPECT_EQ(radius, 27.5f);
    Step(tweens, 3, 0.125f);  // 0.5 s: 0.15 s into the fade down
    // 1 - 0.15 / 0.25 = 0.4. This needs a start value of 1, read when the fade is reached; alpha
    // was still 0 when the tween was created.
    EXPECT_FLOAT_EQ(alpha, 0.4f);
    EXPECT_EQ(radius, 55.0f);
    Step(tweens, 1, 0.125f);
    EXPECT_EQ(alpha, 0.0f);
}

TEST(TweenSequence, KillWithCompleteRunsTheRestOfTheTimelineInOrder) {
    Tweens tweens;
    std::vector<int> order;
    float value = 0.0f;
    tweens.NewSequence()
        .AppendCallback([&] { order.push_back(1); })
        .Append(tweens.To(value, 5.0f, 1.0f))
        .AppendCallback([&] { order.push_back(2); })
        .SetId("flash")
        .OnComplete([&] { order.push_back(3); });
    Step(tweens, 1, 0.25f);
    // Counts the sequence alone, not its child. Completing plays what is left, so the callback
    // that already ran in the first step is not repeated.
    EXPECT_EQ(tweens.Kill("flash", true), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(value, 5.0f);
}

TEST(TweenSequence, KillWithoutCompleteStopsChildrenAndCallbacks) {
    Tweens tweens;
    int calls = 0;
    float value = 0.0f;
    Sequence s = tweens.NewSequence()
                     .Append(tweens.To(value, 1.0f, 1.0f).SetEase(Ease::Linear))
                     .AppendCallback([&] { ++calls; })
                     .OnComplete([&] { ++calls; });
    Step(tweens, 1, 0.25f);
    s.Kill();
    Step(tweens, 8, 0.25f);
    // The child reached 0.25 in the one step before the kill and stays there, because it has no
    // life outside its sequence.
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(calls, 0);
}

TEST(TweenSequence, EndlessSequenceRepeatsFromTheCapturedStart) {
    Tweens tweens;
    float alpha = 0.0f;
    int loops = 0;
    tweens.NewSequence()
        .AppendInterval(0.5f)
        .Append(tweens.To(alpha, 0.2f, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.To(alpha, 0.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++loops; })
        .SetLoops(-1);
    // One loop lasts 0.5 + 0.5 + 0.5 = 1.5 s, which is six steps.
    Step(tweens, 6, 0.25f);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(alpha, 0.0f);
    Step(tweens, 4, 0.25f);  // 1 s into the second loop: at the top again
    EXPECT_FLOAT_EQ(alpha, 0.2f);
    Step(tweens, 2, 0.25f);
    EXPECT_EQ(loops, 2);
}

TEST(TweenSequence, ChildCallbackGivingItsOwnTweenANewCallbackRunsWholeAndTheNewOneRunsNextLoop) {
    Tweens tweens;
    float value = 0.0f;
    std::vector<std::string> calls;
    // The handle is kept in a variable so that the callback can reach its own tween.
    tween::Tween child = tweens.To(value, 1.0f, 0.25f);
    // The capture's text lives on the heap: read after its callback was replaced, it is gone.
    child.OnComplete([&calls, &child, text = std::string(40, 'a')] {
        child.OnComplete([&calls] { calls.push_back("second"); });
        calls.push_back(text.substr(0, 5));
    });
    tweens.NewSequence().Append(child).SetLoops(3);
    Step(tweens, 3, 0.25f);
    // One step is one loop. The first runs the old callback to its end, including the push after
    // the replacement, and the next two run the new one.
    EXPECT_EQ(calls, (std::vector<std::string>{"aaaaa", "second", "second"}));
}

TEST(TweenSequence, ChildCallbackRunsInEveryLoop) {
    Tweens tweens;
    float value = 0.0f;
    int calls = 0;
    tweens.NewSequence().Append(tweens.To(value, 1.0f, 0.25f).OnComplete([&] { ++calls; })).SetLoops(3);
    Step(tweens, 3, 0.25f);
    EXPECT_EQ(calls, 3);
}

TEST(TweenSequence, PausedSequenceWaitsForPlay) {
    Tweens tweens;
    float fill = 0.0f;
    // The child belongs to the sequence, so pausing the sequence holds it as well: three steps
    // pass and fill stays 0.
    Sequence s = tweens.NewSequence().Append(tweens.To(fill, 1.0f, 1.0f).SetEase(Ease::Linear));
    s.Pause();
    Step(tweens, 3, 0.25f);
    EXPECT_EQ(fill, 0.0f);
    s.Play();
    Step(tweens, 1, 0.25f);
    EXPECT_EQ(fill, 0.25f);
}

TEST(TweenSequence, StartedSequenceRefusesNewEntries) {
    Tweens tweens;
    float value = 0.0f;
    Sequence s = tweens.NewSequence().AppendInterval(1.0f);
    Step(tweens, 1, 0.25f);
    tween::Tween late = tweens.To(value, 1.0f, 0.25f).SetEase(Ease::Linear);
    // The refused tween stays in the world as an ordinary one, so it finishes its 0.25 s in the
    // next step while the sequence keeps its length of 1 s.
    s.Append(late);
    EXPECT_EQ(s.Duration(), 1.0f);
    Step(tweens, 1, 0.25f);
    EXPECT_EQ(value, 1.0f);  // not adopted: it ran on its own
}

// A check that gives its own sequence another target runs to its end on its own captures;
// the sequence is found by the new target from then on, and the new check takes over.
TEST(TweenSequence, TargetCheckThatRetargetsItsOwnSequenceRunsWholeAndTheNewCheckTakesOver) {
    Tweens tweens;
    int first = 0, second = 0, calls = 0;
    auto captured = std::make_shared<int>(1);
    Sequence s = tweens.NewSequence().AppendInterval(1.0f).AppendCallback([&] { ++calls; });
    // Reads captured after SetTarget has replaced this very check, so the old callable must stay
    // alive until it returns. It returns true, which lets the sequence live through the first
    // step; the new check returns false and ends it in the second.
    s.SetTarget({&first, [&s, &second, captured] {
        s.SetTarget({&second, [] { return false; }});
        return *captured == 1;
    }});
    captured.reset();  // the check's own copy is the last
    Step(tweens, 1, 0.25f);
    EXPECT_TRUE(s.IsActive());
    EXPECT_FALSE(tweens.IsTweening(&first));
    EXPECT_TRUE(tweens.IsTweening(&second));
    Step(tweens, 1, 0.25f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(tweens.IsTweening(&second));
    Step(tweens, 4, 0.25f);
    EXPECT_EQ(calls, 0);
}

TEST(TweenSequence, DestroyedTargetEndsTheSequenceQuietly) {
    Tweens tweens;
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    // The sequence must not keep its target alive: owner.reset() has to destroy the object for the
    // sequence to notice.
    tweens.NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetTarget(owner);
    Step(tweens, 1, 0.25f);
    owner.reset();
    // The first of these steps reaches 0.5 s, where the callback would have been due.
    Step(tweens, 4, 0.25f);
    EXPECT_EQ(calls, 0);
}

}  // namespace
