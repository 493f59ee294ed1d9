// Hover motion, fades, the bubble-in, linked objects, the typewriter and the small helpers.
#include "VantorelUI/BubbleInAnimation.h"
#include "VantorelUI/InterfaceFades.h"
#include "VantorelUI/LinkedObjectActiveState.h"
#include "VantorelUI/OnPointerAnimation.h"
#include "VantorelUI/RotateButton.h"
#include "VantorelUI/SliderValueObserver.h"
#include "VantorelUI/TextPopulator.h"
#include "VantorelUI/UIRotator.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class UiKitInterfaceAnimations : public testing_support::EngineTest {
protected:
    // Default-constructed and never filled in, so the results come only from the order of the
    // handler calls.
    engine::PointerEventData pointer_;
};

// The component has to remember the starting values of each listed rect, even one whose animate
// flag is off. Hovering moves only the flagged entries, while deactivation writes the starting
// values back to all of them at once.
TEST_F(UiKitInterfaceAnimations, HoverMovesOnlyAnimatedEntriesButDisableResetsEveryEntry) {
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* moved = engine::InterfaceRect::Of(SceneObject::Create("Moved", &canvas->transform()));
    auto* still = engine::InterfaceRect::Of(SceneObject::Create("Still", &canvas->transform()));
    // The starting values are set before the component is added, because they are the ones
    // expected back at the end: position (10, 20) and scale 2.
    moved->SetAnchoredPosition({10, 20});
    still->transform().SetLocalScale({2, 2, 2});

    SceneObject* host = SceneObject::Create("Hover", &canvas->transform());
    auto* hover = host->AddConfigured<Vantorel::UI::OnPointerAnimation>([&](Vantorel::UI::OnPointerAnimation& h) {
        Vantorel::UI::AnimateValues position;
        position.animate = true;
        position.rect = moved;
        position.endVector = {50, 60, 0};
        h.positions.push_back(position);
        Vantorel::UI::AnimateValues scale;
        // With animate off, the end scale of 3 must never be applied. The entry is listed only so
        // that the reset has a rect that hovering left alone.
        scale.animate = false;
        scale.rect = still;
        scale.endVector = {3, 3, 3};
        h.scales.push_back(scale);
    });

    hover->OnPointerEnter(pointer_);
    Advance(0.3f);
    EXPECT_EQ(moved->anchoredPosition(), Vector2(50, 60));
    EXPECT_EQ(still->transform().localScale(), Vector3(2, 2, 2));

    hover->OnPointerExit(pointer_);
    // Short enough to catch the return movement halfway, so the deactivation below interrupts a
    // running tween and has to finish the reset itself.
    Advance(0.1f);
    EXPECT_NE(moved->anchoredPosition(), Vector2(10, 20));  // on its way back
    still->transform().SetLocalScale({5, 5, 5});            // moved by something else meanwhile
    host->SetActive(false);
    EXPECT_EQ(moved->anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(still->transform().localScale(), Vector3(2, 2, 2));
    Advance(0.3f);
    EXPECT_EQ(moved->anchoredPosition(), Vector2(10, 20));
}

// Linking copies the owner's layer to the linked objects and their children, and the owner's
// active state to the objects. What they had before is kept aside and restored when the owner
// goes.
TEST_F(UiKitInterfaceAnimations, LinkedObjectsFollowTheOwnerAndGetTheirStateBackWhenItIsDestroyed) {
    SceneObject* a = SceneObject::Create("LinkedA");
    SceneObject* b = SceneObject::Create("LinkedB");
    SceneObject::Create("Child", &b->transform());
    b->SetLayer(3);
    SceneObject* owner = SceneObject::Create("Owner");
    owner->SetLayer(7);
    owner->AddConfigured<Vantorel::UI::LinkedObjectActiveState>([](Vantorel::UI::LinkedObjectActiveState& l) {
        // The references carry only names, so both objects have to exist before this point. The
        // layer is checked straight after, without a frame in between.
        for (const char* name : {"LinkedA", "LinkedB"}) {
            app::SceneObjectReference reference;
            reference.m_FindName = name;
            l.objectReferences.push_back(reference);
        }
    });
    EXPECT_EQ(b->layer(), 7);
    EXPECT_EQ(b->transform().Find("Child")->sceneObject()->layer(), 7);

    owner->SetActive(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    owner->SetActive(true);
    EXPECT_TRUE(a->activeSelf());

    // Destroyed while active, with no frame run before the checks. Both objects were active before
    // they were linked, so they must stay active, and b goes from layer 7 back to its own 3.
    engine::DestroyImmediate(owner);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->layer(), 3);
}

// The label and the populator sit on one object, with the interval set to 0.1 s, so one Step(0.1f)
// stands for one character added or removed.
class UiKitTextPopulator : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject* o = SceneObject::Create("Typewriter");
        label_ = o->AddComponent<engine::Text>();
        populator_ = o->AddComponent<Vantorel::UI::TextPopulator>();
        populator_->contentText = label_;
        populator_->updateInterval = 0.1f;
        populator_->onPopulationFinished.Add(this, [this] { ++finished_; });
    }
    engine::Text* label_ = nullptr;
    Vantorel::UI::TextPopulator* populator_ = nullptr;
    // Counts the finished events instead of noting only that one came, so a repeated event shows
    // up as well as a missing one.
    int finished_ = 0;
};

TEST_F(UiKitTextPopulator, AppendsOneCharacterPerIntervalAfterTheTextAlreadyShownThenFinishes) {
    label_->text = "Hi ";
    populator_->textContent = "a\xC3\xA9z";  // a, e-acute (two bytes), z
    populator_->Populate(false);
    // Nothing is added by the call itself. The first character waits a full interval, like those
    // after it.
    EXPECT_EQ(label_->text, "Hi ");
    Step(0.1f);
    EXPECT_EQ(label_->text, "Hi a");
    // Both bytes of the accented letter arrive in one step, taking the label from 4 bytes to 6.
    // Adding a single byte would leave invalid UTF-8 on screen for an interval.
    Step(0.1f);
    EXPECT_EQ(label_->text, "Hi a\xC3\xA9");
    EXPECT_EQ(finished_, 0);
    // The last character, the event and the clearing of the routine handle all fall in the same
    // step, so there is no extra empty interval at the end.
    Step(0.1f);
    EXPECT_EQ(label_->text, "Hi a\xC3\xA9z");
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(populator_->populateRoutine);
    Advance(0.5f);
    EXPECT_EQ(finished_, 1);
}

// The content is six bytes and takes six steps. The lead byte E2 announces three bytes, but "b" is
// no continuation byte, so E2 counts alone and "b" is still shown as a character of its own.
TEST_F(UiKitTextPopulator, MalformedUtf8CountsAsOneCharacterPerBadByteAndSwallowsNothing) {
    // A three-byte lead cut short by "b", a lone continuation byte, and a lead at the very end.
    populator_->textContent = "a\xE2" "b\x80" "c\xF0";
    populator_->Populate(false);
    // The literals are split because b and c are hex digits, and would otherwise be read as part
    // of the escape before them.
    const std::vector<std::string> shown = {"a", "a\xE2", "a\xE2" "b", "a\xE2" "b\x80", "a\xE2" "b\x80" "c",
                                            "a\xE2" "b\x80" "c\xF0"};
    for (const std::string& expected : shown) {
        Step(0.1f);
        EXPECT_EQ(label_->text, expected);
    }
    EXPECT_EQ(finished_, 1);
    // Removal has to split the text in the same way as typing did. The first step drops F0, and
    // the next two drop "c" and the lone 80, leaving a, E2 and b.
    populator_->Unpopulate(false);
    Step(0.1f);
    EXPECT_EQ(label_->text, "a\xE2" "b\x80" "c");
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(label_->text, "a\xE2" "b");
}

// The content is left unset for the first half, and a run with nothing to type never raises the
// finished event, however long it is given.
TEST_F(UiKitTextPopulator, EmptyContentEndsAtOnceWithoutTheEventAndInstantReplaces) {
    populator_->Populate(false);
    Advance(0.5f);
    EXPECT_EQ(finished_, 0);
    label_->text = "old";
    populator_->textContent = "new";
    // Passing true replaces the label instead of appending to it, so "old" becomes "new" and not
    // "oldnew". This path raises no event either.
    populator_->Populate(true);
    EXPECT_EQ(label_->text, "new");
    EXPECT_EQ(finished_, 0);
}

// Removal works on the label's own text, as no content is set here. The label holds three
// characters in four bytes, so the first step has to take two bytes off together.
TEST_F(UiKitTextPopulator, UnpopulateRemovesLastCharacterFirstAtTheSameIntervalAndRaisesNothing) {
    label_->text = "ab\xC3\xA9";
    populator_->Unpopulate(false);
    Step(0.1f);
    EXPECT_EQ(label_->text, "ab");
    Step(0.1f);
    EXPECT_EQ(label_->text, "a");
    Step(0.1f);
    EXPECT_EQ(label_->text, "");
    EXPECT_FALSE(populator_->populateRoutine);
    EXPECT_EQ(finished_, 0);
}

// Only one run may write to the label at a time. The first run leaves "a", and the second appends
// its whole "abc" to that, giving "aabc". Had the first gone on, its own b and c would be mixed
// in.
TEST_F(UiKitTextPopulator, ANewPopulateOrResetStopsTheRunningOne) {
    populator_->textContent = "abc";
    populator_->Populate(false);
    Step(0.1f);
    populator_->Populate(false);
    Advance(0.3f);
    EXPECT_EQ(label_->text, "aabc");
    populator_->Populate(false);
    Step(0.1f);
    // Reset both stops the third run after one character and clears the label. The event count
    // stays at 1, because only the second run got to its end.
    populator_->Reset();
    Advance(0.3f);
    EXPECT_EQ(label_->text, "");
    EXPECT_EQ(finished_, 1);
}

TEST_F(UiKitInterfaceAnimations, FadeOnEnableFadesInAndReopensTheGroup) {
    SceneObject* o = SceneObject::Create("Panel");
    auto* group = o->AddComponent<engine::InterfaceGroup>();
    // Closed beforehand, so that finding the group open at the end can only be the work of the
    // fade.
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    o->AddComponent<Vantorel::UI::FadeOnEnable>();
    EXPECT_EQ(group->alpha(), 0.f);
    Advance(0.25f);
    EXPECT_GT(group->alpha(), 0.f);
    // Input stays closed while the panel is partly visible, and opens only when the fade has
    // ended.
    EXPECT_FALSE(group->interactable());
    Advance(0.3f);
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    // Deactivating drops alpha to 0 at once, without a frame.
    o->SetActive(false);
    EXPECT_EQ(group->alpha(), 0.f);
}

// The object has to stay active while it fades, since the deactivation is the last step: still
// active after 0.1 s, inactive by 0.3 s, with the group closed to input as well.
TEST_F(UiKitInterfaceAnimations, FadeOffBeforeDisableDeactivatesAfterFadingOut) {
    SceneObject* o = SceneObject::Create("Panel");
    auto* group = o->AddComponent<engine::InterfaceGroup>();
    auto* fade = o->AddComponent<Vantorel::UI::FadeOffBeforeDisable>();
    fade->Fade();
    Advance(0.1f);
    EXPECT_TRUE(o->activeSelf());
    Advance(0.2f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
}

// A gaze button that records what the bubble tells it.
struct ReticleSwitch : engine::Component, Vantorel::UI::IGazeReticleUpdater {
    // Kept in call order, so the test can demand exactly one true followed by one false.
    std::vector<bool> told;
    void SetUpdateGazeReticle(bool update) override { told.push_back(update); }
};

TEST_F(UiKitInterfaceAnimations, BubbleGrowsWhenEnabledAndShrinksWhenDisabledTellingItsGazeButton) {
    SceneObject* o = SceneObject::Create("Bubble");
    auto* gaze = o->AddComponent<ReticleSwitch>();
    auto* bubble = o->AddComponent<Vantorel::UI::BubbleInAnimation>();
    EXPECT_EQ(bubble->tweenID, "scaleTweenBubbleAnimationBubble");
    Advance(1.1f);
    EXPECT_EQ(o->transform().localScale(), Vector3(1, 1, 1));
    // Only the component is disabled. The object stays active, and the shrink still has to run to
    // its end at 0.1.
    bubble->SetEnabled(false);
    Advance(1.1f);
    EXPECT_EQ(o->transform().localScale(), Vector3(0.1f));
    EXPECT_EQ(gaze->told, (std::vector<bool>{true, false}));
}

TEST_F(UiKitInterfaceAnimations, BubbleWithoutAGazeButtonStillAnimatesAndDisableAfterAnimationHidesIt) {
    SceneObject* o = SceneObject::Create("Bubble");
    auto* bubble = o->AddComponent<Vantorel::UI::BubbleInAnimation>();
    // Read before any frame has run: the bubble takes its small size on being added, so it is
    // never seen at full size first.
    EXPECT_EQ(o->transform().localScale(), Vector3(0.1f));
    Advance(0.5f);
    bubble->DisableAfterAnimation();  // ends the grow first
    Advance(1.1f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform().localScale(), Vector3(0.1f));
}

TEST_F(UiKitInterfaceAnimations, SliderObserverShowsTheValueAndLeavesOtherListenersWhenDisabled) {
    SceneObject* o = SceneObject::Create("Slider");
    auto* slider = o->AddComponent<engine::Slider>();
    // Set before the counting listener is added, so that listener sees just the two later changes,
    // to 1 and to 0.5.
    slider->SetValue(0.25f);
    int others = 0;
    slider->onValueChanged.Add(this, [&](float) { ++others; });
    SceneObject* labelObject = SceneObject::Create("Value");
    auto* label = labelObject->AddComponent<engine::Text>();
    auto* observer = labelObject->AddConfigured<Vantorel::UI::SliderValueObserver>(
        [&](Vantorel::UI::SliderValueObserver& s) { s.slider = slider; });
    // The label is filled in without waiting for a change of the slider.
    EXPECT_EQ(label->text, "0.25");
    slider->SetValue(1.f);
    EXPECT_EQ(label->text, "1");
    // Disabling must take away the observer's own listener and no other: the label keeps "1" while
    // the counter still goes up to 2.
    observer->SetEnabled(false);
    slider->SetValue(0.5f);
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(others, 2);
}

TEST_F(UiKitInterfaceAnimations, RotateButtonTurnsTenDegreesPerSecondWhileHeld) {
    SceneObject* turned = SceneObject::Create("Model");
    auto* rotate = SceneObject::Create("RotateButton")->AddConfigured<Vantorel::UI::RotateButton>(
        [&](Vantorel::UI::RotateButton& r) { r.rotationObject = turned; });
    rotate->OnPointerDown(pointer_);
    // One second at ten degrees per second gives 10 degrees about y. The same time after the
    // release must add nothing.
    Advance(1.f, 0.1f);
    EXPECT_NEAR(turned->transform().localEulerAngles().y, 10.f, 1e-3f);
    rotate->OnPointerUp(pointer_);
    Advance(1.f, 0.1f);
    EXPECT_NEAR(turned->transform().localEulerAngles().y, 10.f, 1e-3f);
}

TEST_F(UiKitInterfaceAnimations, RotatorTurnsAfterTheCameraOnlyOnceItIsFurtherAwayThanTheMovementDegree) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    // The panel is given no camera by the test, so the tag marks the one it should follow.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    auto* panel = SceneObject::Create("Panel")->AddComponent<Vantorel::UI::UIRotator>();

    // A gap of 40 degrees is below the limit of 50, so the panel must not move at all.
    cameraObject->transform().SetEulerAngles({0, 40, 0});
    Advance(1.f);
    EXPECT_NEAR(panel->transform().eulerAngles().y, 0.f, 1e-3f);

    cameraObject->transform().SetEulerAngles({0, 90, 0});
    Advance(1.f);
    const float yaw = panel->transform().eulerAngles().y;
    // The gap starts at 90 degrees and the panel stops once it is down to 50, so at a yaw of about
    // 40. The upper bound leaves room for the last frame's turn going a little past that.
    EXPECT_GT(yaw, 39.f);  // followed until within 50 degrees, then stopped
    EXPECT_LT(yaw, 45.f);
    Advance(1.f);
    EXPECT_NEAR(panel->transform().eulerAngles().y, yaw, 1e-3f);
}

}  // namespace
