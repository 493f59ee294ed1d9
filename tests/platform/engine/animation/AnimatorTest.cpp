/*
 * Exercises the animator's state machine with controllers built in code: transitions, events,
 * looping, direct jumps, parameters, state behaviours and resets. Each test builds a controller,
 * attaches it to a small object tree, sets parameters or jumps to a state, and then lets simulated
 * time pass. Parameter changes take effect on the state only when the engine steps, whereas a jump
 * shows at once. Expected positions and counts therefore follow from the state lengths and from
 * how much time has been advanced.
 */
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimationEventReceivers.h"
#include "platform/engine/animation/AnimatorControllerBuilder.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class AnimatorTest : public testing_support::EngineTest {
protected:
    // The Fin child is created before the controller is set, because tracks look up their targets
    // at that point and a missing one is skipped with a warning. A failed build is reported here
    // but does not stop the test.
    Animator* MakeAnimator(const AnimatorControllerBuilder& builder) {
        SceneObject* root = SceneObject::Create("whale");
        SceneObject::Create("Fin", &root->transform());
        auto controller = builder.Build();
        EXPECT_TRUE(controller);
        Animator* animator = root->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }
    // The result of Find is dereferenced unchecked, so use this only with an animator whose object
    // has a Fin child, as MakeAnimator gives it.
    Transform& Fin(Animator* a) { return *a->transform().Find("Fin"); }
};

// Builder calls apply to what was declared last: the track and event belong to Wave, and When and
// ExitTime to the transition just before them. Idle comes first and is therefore the starting
// state. Each key is a time followed by its values, so Fin's y rises from 0 to 2 over one second.
AnimatorControllerBuilder Waving() {
    AnimatorControllerBuilder b;
    b.Trigger("Go")
        .State("Idle", 1.f, /*loop=*/true)
        .State("Wave", 1.f)
        .Track("Fin", "Transform", "localPosition", {{0, 0, 0, 0}, {1, 0, 2, 0}})
        .Event(0.5f, "Waved")
        .Transition("Idle", "Wave").When("Go")
        .Transition("Wave", "Idle").ExitTime(1.f);
    return b;
}

TEST_F(AnimatorTest, TriggerMovesToTargetStateAndFiresItsEventOnce) {
    Animator* animator = MakeAnimator(Waving());
    int waved = 0;
    animator->BindEvent("Waved", [&](const AnimationEvent&) { ++waved; });
    Steps(3);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    animator->SetTrigger("Go");
    Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Wave"));
    // Time in Wave counts from the step that entered it, so after 0.6 s the event at 0.5 s has
    // passed and y is 2 * 0.6 = 1.2.
    Advance(0.6f);
    EXPECT_EQ(waved, 1);
    EXPECT_NEAR(Fin(animator).localPosition().y, 1.2f, 1e-3f);
    // This brings the time since entering Wave to 1.1 s, past the exit at 1 s.
    Advance(0.5f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    Advance(2.f);  // the trigger was used up: no second wave
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(waved, 1);
}

TEST_F(AnimatorTest, PlayJumpsToStateAtNormalisedTimeAndStartEventIsDue) {
    Animator* animator = MakeAnimator(Waving());
    int waved = 0;
    animator->BindEvent("Waved", [&](const AnimationEvent&) { ++waved; });
    // The arguments are state, layer and start time as a fraction of the length. The pose is
    // applied within the call, so y is already 2 * 0.5 = 1 before any step.
    animator->Play("Wave", 0, 0.5f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-6f);
    EXPECT_NEAR(Fin(animator).localPosition().y, 1.f, 1e-5f);
    // The event lies exactly on the start time of 0.5, and it must still be raised, not treated as
    // already passed.
    Step();
    EXPECT_EQ(waved, 1);
    LogCapture log;
    // An unknown state name leaves the current state playing.
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Wave"));
}

TEST_F(AnimatorTest, PlayWithoutLayerUsesTheFirstLayerThatHasTheState) {
    AnimatorControllerBuilder b;
    // Layer starts a second layer, and the states after it belong there. Both layers have a Wave,
    // but only layer 0 may move to it, while layer 1 stays in its first state, Rest.
    b.State("Idle", 1.f).State("Wave", 1.f)
        .Layer("Upper").State("Rest", 1.f).State("Wave", 1.f);
    Animator* animator = MakeAnimator(b);
    animator->Play("Wave");
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Wave"));
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Rest"));
}

TEST_F(AnimatorTest, LoopingStateRaisesItsEventOncePerLoopAndWrapsItsTrack) {
    AnimatorControllerBuilder b;
    b.State("Swim", 0.5f, /*loop=*/true)
        .Track("", "Transform", "localScale", {{0, 1, 1, 1}, {0.5f, 2, 2, 2}})
        .Event(0.25f, "Stroke");
    Animator* animator = MakeAnimator(b);
    int strokes = 0;
    animator->BindEvent("Stroke", [&](const AnimationEvent&) { ++strokes; });
    // 1.6 s is 3.2 loops of 0.5 s. The event falls at 0.25, 0.75 and 1.25 s, with the next due
    // only at 1.75 s. The normalised time keeps counting whole loops, while the track uses just
    // the fraction 0.2, giving a scale of 1 + 0.2 = 1.2.
    Advance(1.6f);
    EXPECT_EQ(strokes, 3);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 3.2f, 1e-3f);
    EXPECT_NEAR(animator->transform().localScale().x, 1.2f, 1e-3f);
}

TEST_F(AnimatorTest, ConditionsOnBoolsAndIntegersChooseTheTransition) {
    struct Case {
        const char* parameter;
        const char* mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // A bool that is not set counts as false, which is why IfNot moves without any call. Less is
    // strict: 1 against a threshold of 1 does not move.
    const Case cases[] = {
        {"Open", "If", 0, [](Animator& a) { a.SetBool("Open", true); }, true},
        {"Open", "If", 0, [](Animator&) {}, false},
        {"Open", "IfNot", 0, [](Animator&) {}, true},
        {"Index", "Equals", 1, [](Animator& a) { a.SetInteger("Index", 1); }, true},
        {"Index", "Equals", 1, [](Animator& a) { a.SetInteger("Index", 2); }, false},
        {"Index", "NotEqual", 1, [](Animator& a) { a.SetInteger("Index", 2); }, true},
        {"Index", "Greater", 1, [](Animator& a) { a.SetInteger("Index", 2); }, true},
        {"Index", "Less", 1, [](Animator& a) { a.SetInteger("Index", 1); }, false},
        {"Speed", "Greater", 0.5f, [](Animator& a) { a.SetFloat("Speed", 0.75f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " " + c.mode);
        AnimatorControllerBuilder b;
        b.Bool("Open").Int("Index").Float("Speed")
            .State("A", 1.f, true).State("B", 1.f, true)
            .Transition("A", "B").When(c.parameter, c.mode, c.threshold);
        // A new animator for each case starts in A with default parameters, so no value carries
        // over. The parameter is set before the single step that evaluates the condition.
        Animator* animator = MakeAnimator(b);
        c.set(*animator);
        Step();
        EXPECT_EQ(animator->GetCurrentStateInfo().IsName("B"), c.moves);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryOtherState) {
    AnimatorControllerBuilder b;
    b.Trigger("Hit").State("Idle", 1.f, true).State("Swim", 1.f, true).State("Flinch", 0.2f)
        .AnyStateTransition("Flinch").When("Hit")
        .Transition("Flinch", "Idle").ExitTime(1.f);
    Animator* animator = MakeAnimator(b);
    // Swim is not the starting state and has no transition of its own, so only the any-state
    // transition can lead out of it.
    animator->Play("Swim");
    animator->SetTrigger("Hit");
    Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Flinch"));
    // Flinch lasts 0.2 s, so 0.25 s is enough to reach its exit back to Idle.
    Advance(0.25f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
}

// Picks an idle variant whenever its state is entered.
class IdleVariant : public AnimatorStateBehaviour {
public:
    int entered = 0;
    // The count is raised before it is stored, so the first entry writes 1 and the second 2.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        animator.SetInteger("IdleIndex", ++entered);
    }
};

TEST_F(AnimatorTest, StateBehaviourIsToldOnEnteringItsState) {
    AnimatorControllerBuilder b;
    b.Int("IdleIndex").Trigger("Go").State("Rest", 1.f, true).State("Idle", 0.5f)
        .Transition("Rest", "Idle").When("Go").Transition("Idle", "Rest").ExitTime(1.f);
    Animator* animator = MakeAnimator(b);
    // The test keeps its own share of the behaviour so that it can read the count after handing it
    // to the animator.
    auto behaviour = std::make_shared<IdleVariant>();
    EXPECT_TRUE(animator->AddStateBehaviour("Idle", behaviour));
    EXPECT_FALSE(animator->AddStateBehaviour("Missing", behaviour));
    animator->SetTrigger("Go");
    Step();
    EXPECT_EQ(animator->GetInteger("IdleIndex"), 1);
    // Idle lasts 0.5 s, so by now the animator is back in Rest and the next trigger enters Idle a
    // second time.
    Advance(0.6f);
    animator->SetTrigger("Go");
    Step();
    EXPECT_EQ(behaviour->entered, 2);
}

// Stands for a component whose operations animation events call by name.
class AnimatingFlag : public Component {
public:
    bool isAnimating = true;
    int ended = 0;
};

TEST_F(AnimatorTest, UnboundEventReachesRegisteredOperationsOfTheObjectsComponents) {
    // Operations are registered for a component type under the function name that an event
    // carries. They are reached here because the test binds no handler of its own to these names.
    AnimationEventReceivers::Register<AnimatingFlag>("EndAnimation", [](AnimatingFlag& f, const AnimationEvent&) {
        f.isAnimating = false;
        ++f.ended;
    });
    AnimationEventReceivers::Register<AnimatingFlag>("setIsAnimation", [](AnimatingFlag& f, const AnimationEvent& e) {
        f.isAnimating = e.intParameter != 0;
    });
    AnimationEventDefinition start;
    start.function = "setIsAnimation";
    start.intParameter = 1;
    AnimatorControllerBuilder b;
    b.State("Open", 0.5f).Event(start).Event(0.5f, "EndAnimation").Event(0.5f, "Unheard");
    Animator* animator = MakeAnimator(b);
    auto* flag = animator->sceneObject()->AddComponent<AnimatingFlag>();
    // Cleared first, so that only the start event with its parameter of 1 can make it true again.
    flag->isAnimating = false;
    Step();
    EXPECT_TRUE(flag->isAnimating);
    LogCapture log;
    // Together with the step above this passes the end of Open at 0.5 s, where both remaining
    // events lie. The state does not loop, so EndAnimation is raised once. Unheard has neither a
    // handler nor a registered operation and ends in a warning.
    Advance(0.5f);
    EXPECT_FALSE(flag->isAnimating);
    EXPECT_EQ(flag->ended, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Unheard'"));
}

TEST_F(AnimatorTest, DisablingResetsStateAndParametersToDefaults) {
    AnimatorControllerBuilder b;
    b.Int("IdleIndex", 3).State("A", 1.f, true).State("B", 1.f, true);
    Animator* animator = MakeAnimator(b);
    animator->Play("B");
    animator->SetInteger("IdleIndex", 7);
    // Deactivating the object discards both the state B and the value 7. While it is inactive Play
    // is refused with a warning, and after reactivation the animator starts from the first state
    // and the declared default of 3.
    animator->sceneObject()->SetActive(false);
    LogCapture log;
    animator->Play("A");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot play"));
    animator->sceneObject()->SetActive(true);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("A"));
    EXPECT_EQ(animator->GetInteger("IdleIndex"), 3);
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterIsWarnedAndIgnored) {
    Animator* animator = MakeAnimator(Waving());
    LogCapture log;
    animator->SetTrigger("Stop");
    // Go is declared as a trigger, so setting it as a bool must not fire it, and the animator
    // stays in Idle.
    animator->SetBool("Go", true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter 'Stop'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Go' is a Trigger, not a Bool"));
    Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
}

}  // namespace
