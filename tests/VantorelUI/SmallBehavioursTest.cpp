// Delayed group fades, playback control feedback and the animation helpers.
#include "VantorelUI/AnimatorEvents.h"
#include "VantorelUI/IdleStateMachine.h"
#include "VantorelUI/InterfaceFades.h"
#include "VantorelUI/PlayerControlButtonAnimation.h"
#include "VantorelUI/ToggleMobileInput.h"
#include "app/core/BuildSetup.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorControllerBuilder.h"
#include "tests/support/EngineTest.h"

#include <set>

namespace {

using engine::SceneObject;

class UiKitSmallBehaviours : public testing_support::EngineTest {
protected:
    // The platform is read from the member whenever the config is built, so a test that changes
    // the member has to restart the engine for it to count.
    engine::EngineConfig Config() override {
        auto c = EngineTest::Config();
        c.platform = platform_;
        return c;
    }
    engine::RuntimePlatform platform_ = engine::RuntimePlatform::LinuxPlayer;
};

// Both conditions are needed to skip the fade: goggles alone (first case) and Android alone
// (second case) still fade.
TEST_F(UiKitSmallBehaviours, DelayedGroupFadeWaitsThenFadesExceptForGogglesOnAndroid) {
    struct Case {
        engine::RuntimePlatform platform;
        app::ExperienceControlType mode;
        bool fades;
    };
    const Case cases[] = {
        {engine::RuntimePlatform::LinuxPlayer, app::ExperienceControlType::Goggles, true},
        {engine::RuntimePlatform::Android, app::ExperienceControlType::Phone, true},
        {engine::RuntimePlatform::Android, app::ExperienceControlType::Goggles, false},
    };
    for (const Case& c : cases) {
        platform_ = c.platform;
        // Gives each case a fresh engine on its own platform, without the panel and build setup of
        // the case before.
        RestartEngine();
        // The control mode is in place before the panel is created, since the fade depends on it.
        SceneObject::Create("BuildSetup")->AddComponent<app::BuildSetup>()->SetControlType(c.mode);
        SceneObject* o = SceneObject::Create("Panel");
        auto* group = o->AddComponent<engine::InterfaceGroup>();
        group->SetAlpha(0);
        o->AddComponent<Vantorel::UI::FadeCanvasGroupOnEnable>();
        // Still inside the wait, so alpha is 0 in every case. After 4.9 s in all, the wait and the
        // fade are both over.
        Advance(2.2f);
        EXPECT_EQ(group->alpha(), 0.f);
        Advance(2.7f);
        EXPECT_EQ(group->alpha(), c.fades ? 1.f : 0.f) << static_cast<int>(c.platform);
        o->SetActive(false);
        EXPECT_EQ(group->alpha(), 0.f);
    }
}

// The panel is switched off through its parent, so its own active flag never changes, and the wait
// has to end all the same.
TEST_F(UiKitSmallBehaviours, DeactivatingEndsThePendingFadeAndReactivatingWaitsAfresh) {
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* o = SceneObject::Create("Panel", &parent->transform());
    auto* group = o->AddComponent<engine::InterfaceGroup>();
    group->SetAlpha(0);
    o->AddComponent<Vantorel::UI::FadeCanvasGroupOnEnable>();
    Advance(1.f);
    parent->SetActive(false);  // ends the pending call
    parent->SetActive(true);   // enabled again: a fresh wait
    // Three seconds after the first enabling but only two after the second. A wait carried over
    // from before would be a second further on than this one.
    Advance(2.f);
    EXPECT_EQ(group->alpha(), 0.f);
    Advance(3.f);
    EXPECT_EQ(group->alpha(), 1.f);
}

TEST_F(UiKitSmallBehaviours, PlayerControlSlidesAndFadesInThenFadesOutAfterTheWait) {
    SceneObject* o = SceneObject::Create("SkipButton");
    auto* group = o->AddComponent<engine::InterfaceGroup>();
    auto* slide = o->AddConfigured<app::PositionTweener>([](app::PositionTweener& t) {
        t.from = {0, -20, 0};
        t.to = {0, 0, 0};
        t.duration = 0.25f;
    });
    auto* fade = o->AddConfigured<app::CanvasGroupColourTween>([&](app::CanvasGroupColourTween& t) {
        t.canvasGroup = group;
        t.from = 0;
        t.to = 1;
        t.duration = 0.25f;
    });
    auto* feedback = o->AddConfigured<Vantorel::UI::PlayerControlButtonAnimation>(
        [&](Vantorel::UI::PlayerControlButtonAnimation& p) {
            p.positionMovement = slide;
            p.alphaFader = fade;
        });
    feedback->PlayAnimation();
    // Covers the 0.25 s that both tweens take, and is still short of the fade-out, which is over a
    // second later.
    Advance(0.5f);
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_EQ(o->transform().localPosition(), engine::Vector3(0, 0, 0));
    Advance(1.f);
    EXPECT_EQ(group->alpha(), 0.f);

    feedback->PlayAnimation();
    Advance(0.1f);
    // Stopped 0.1 s into the 0.25 s tweens. Both go straight back to their from values, alpha 0
    // and y -20, without a frame.
    feedback->StopAnimation();
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(o->transform().localPosition(), engine::Vector3(0, -20, 0));
    Advance(1.5f);
    EXPECT_EQ(group->alpha(), 0.f);  // no fade-out came after the stop
}

// The events call the component's functions by name. The checks at 0.3 s and 0.6 s lie on either
// side of the end event at 0.5 s, and both come after the start event at 0.1 s.
TEST_F(UiKitSmallBehaviours, AnimationEventsSetAndEndTheAnimatingFlag) {
    SceneObject* o = SceneObject::Create("Animated");
    auto* flag = o->AddComponent<Vantorel::UI::AnimatorEvents>();
    engine::AnimationEventDefinition start;
    start.time = 0.1f;
    start.function = "setIsAnimation";
    // The number carries the flag's new value, 1 for animating.
    start.intParameter = 1;
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorControllerBuilder()
                                .State("Show", 1.f)
                                .Event(start)
                                .Event(0.5f, "EndAnimation")
                                .Build());
    Advance(0.3f);
    EXPECT_TRUE(flag->isAnimating);
    Advance(0.3f);
    EXPECT_FALSE(flag->isAnimating);
}

TEST_F(UiKitSmallBehaviours, IdleStatePicksIdleIndexZeroOrOneOnEveryEntry) {
    SceneObject* o = SceneObject::Create("Whale");
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorControllerBuilder()
                                .Int("IdleIndex", -1)
                                .State("Rest", 1.f, true)
                                .State("Idle", 1.f, true)
                                .Build());
    ASSERT_TRUE(animator->AddStateBehaviour("Idle", std::make_shared<Vantorel::UI::IdleStateMachine>()));
    std::set<int> seen;
    // If both values are equally likely, the chance that 20 entries give only one of them is 2 in
    // 2^20, about two in a million.
    for (int i = 0; i < 20; ++i) {
        animator->Play("Rest");
        // Put back to -1 each time, so an entry that picked nothing would add -1 to the set and
        // fail the comparison.
        animator->SetInteger("IdleIndex", -1);
        animator->Play("Idle");
        Step();
        seen.insert(animator->GetInteger("IdleIndex"));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(UiKitSmallBehaviours, MobileInputBoxIsHiddenOnlyOnIos) {
    for (auto [platform, hidden] : {std::pair{engine::RuntimePlatform::IPhonePlayer, true},
                                    std::pair{engine::RuntimePlatform::Android, false},
                                    std::pair{engine::RuntimePlatform::LinuxPlayer, false}}) {
        // Changed on the running engine, so no restart is needed; each field is created and
        // activated after the change.
        engine_->config().platform = platform;
        // Created inactive so that the input field can be assigned before the component is first
        // enabled. On an active object the assignment would come too late.
        SceneObject* o = SceneObject::CreateInactive("Field");
        auto* field = o->AddComponent<engine::InputField>();
        o->AddComponent<Vantorel::UI::ToggleMobileInput>()->inputField = field;
        o->SetActive(true);
        EXPECT_EQ(field->shouldHideMobileInput, hidden);
    }
}

}  // namespace
