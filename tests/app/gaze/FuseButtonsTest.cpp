// The interface kit's fuse buttons and the hover animations.
#include "VantorelUI/GazeFuseButtons.h"
#include "VantorelUI/HoverAnimations.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/support/EngineTest.h"

#include <vector>

namespace {

using Vantorel::UI::GazeToggle;

// Calls the buttons' gaze and pointer handlers directly, so no camera or gaze cast takes part.
// Time moves in steps of 0.125 s, which binary floats hold exactly.
class FuseButtons : public testing_support::EngineTest {
protected:
    static constexpr float kDt = 0.125f;

    // The click handler is made before any button, because a button made afterwards is expected to
    // have found it already.
    void SetUp() override {
        EngineTest::SetUp();
        clickHandler_ = engine::SceneObject::Create("EventClickHandler")->AddComponent<Vantorel::Events::EventClickHandler>();
        canvas_ = engine::SceneObject::Create("Canvas");
        canvas_->AddComponent<engine::Canvas>();
    }
    // A fuse button whose button's clicks are counted. Built inactive so the fill is linked
    // before it is created.
    Vantorel::UI::GazeButton* MakeButton() {
        engine::SceneObject* o = engine::SceneObject::CreateInactive("Fuse", &canvas_->transform());
        auto* button = o->AddComponent<engine::Button>();
        auto* controller = o->AddComponent<Vantorel::UI::ButtonEventController>();
        // Clicks are counted at the event controller, not at the engine button, so a count shows
        // that the fuse went through the controller.
        controller->onClick.Add(this, [this] { ++clicks_; });
        fill_ = engine::SceneObject::Create("Fill", &o->transform())->AddComponent<engine::Image>();
        auto* fuse = o->AddComponent<Vantorel::UI::GazeButton>();
        fuse->fuseImage = fill_;
        o->SetActive(true);
        (void)button;
        return fuse;
    }
    // A gaze event carries no direction: the first call begins the gaze and the next one ends it.
    // Tests call this in pairs to look and then leave.
    void Gaze(Vantorel::Events::IGazeHandler& h) {
        Vantorel::Events::GazePointerEventData data;
        h.OnGaze(data);
    }
    void Frames(int n) { Steps(n, kDt); }

    Vantorel::Events::EventClickHandler* clickHandler_ = nullptr;
    engine::SceneObject* canvas_ = nullptr;
    engine::Image* fill_ = nullptr;
    int clicks_ = 0;
};

// Four frames of 0.125 s fill half, so the default duration is 1 s. The click comes with the
// eighth frame, when the fill is full, and the fill then stays at 1.
TEST_F(FuseButtons, Fuse_StartsAtTheDefaultFillAndClicksOnceFull) {
    auto* fuse = MakeButton();
    EXPECT_EQ(fill_->fillAmount(), 0.f);
    EXPECT_EQ(fuse->eventClickHandler.get(), clickHandler_);
    Gaze(*fuse);
    Frames(4);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 0.5f);
    EXPECT_EQ(clicks_, 0);
    Frames(4);
    EXPECT_EQ(clicks_, 1);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 1.f);
}

TEST_F(FuseButtons, Fuse_LeavingRunsBackForTheTimeAlreadyFilled) {
    auto* fuse = MakeButton();
    Gaze(*fuse);
    Frames(6);  // 0.75
    Gaze(*fuse);
    // GetDuration takes the fill to reach and gives the time from the present one. At 0.75 with a
    // 1 s duration, going back to 0 takes 0.75 s and going on to 1 takes 0.25 s.
    EXPECT_FLOAT_EQ(fuse->GetDuration(0.f), 0.75f);
    EXPECT_FLOAT_EQ(fuse->GetDuration(1.f), 0.25f);
    // The way back runs at the same speed as the way up: 0.375 s takes 0.75 down to 0.375, and
    // three more frames bring it to 0.
    Frames(3);
    EXPECT_NEAR(fill_->fillAmount(), 0.375f, 1e-5f);
    Frames(3);
    EXPECT_EQ(fill_->fillAmount(), 0.f);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(FuseButtons, Fuse_TapWhileGazedClicksAtOnceAndOnlyOncePerGaze) {
    auto* fuse = MakeButton();
    Gaze(*fuse);
    // Gazing registers the button with the click handler, and that is how a tap anywhere on the
    // screen reaches it.
    ASSERT_EQ(clickHandler_->gazeHandlers().size(), 1u);
    Frames(1);
    script_.Pointer(frame() + 1, {5, 5});
    Frames(2);  // down, then up: the release clicks
    EXPECT_EQ(clicks_, 1);
    EXPECT_FLOAT_EQ(fill_->fillAmount(), 1.f);
    // The tap has used up this gaze's click, so a further call is ignored until the gaze ends and
    // begins anew.
    fuse->InvokeClick();
    EXPECT_EQ(clicks_, 1);
    Gaze(*fuse);  // leaving unregisters
    EXPECT_TRUE(clickHandler_->gazeHandlers().empty());
}

// With the option off the button does not register for taps, and a direct InvokeClick is refused
// as well, so only a full fuse can click it.
TEST_F(FuseButtons, Fuse_WithoutInstantClickATapDoesNothing) {
    auto* fuse = MakeButton();
    fuse->allowInstantClick = false;
    Gaze(*fuse);
    EXPECT_TRUE(clickHandler_->gazeHandlers().empty());
    fuse->InvokeClick();
    EXPECT_EQ(clicks_, 0);
}

TEST_F(FuseButtons, Fuse_DisablingStopsTheFuseAndRestoresTheDefault) {
    auto* fuse = MakeButton();
    Gaze(*fuse);
    Frames(4);
    // No frame runs between this call and the checks, so disabling must itself reset the fill, the
    // gaze flag and the registration.
    fuse->SetEnabled(false);
    EXPECT_EQ(fill_->fillAmount(), 0.f);
    EXPECT_FALSE(fuse->gazing);
    EXPECT_TRUE(clickHandler_->gazeHandlers().empty());
    // Eight frames are a whole fuse duration. If the fill were still running, its remaining half
    // would finish and click.
    Frames(8);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(FuseButtons, Fuse_WithoutAClickHandlerStillFuses) {
    // The handler goes before the button is made, so the button finds none and its reference stays
    // empty. Taps need the handler, but the fuse must work without it.
    engine::DestroyImmediate(clickHandler_->sceneObject());
    auto* fuse = MakeButton();
    EXPECT_FALSE(fuse->eventClickHandler);
    Gaze(*fuse);
    Frames(8);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(FuseButtons, FuseToggle_FlipsItsToggleWhenFull) {
    engine::SceneObject* o = engine::SceneObject::CreateInactive("FuseToggle", &canvas_->transform());
    auto* toggle = o->AddComponent<engine::Toggle>();
    o->AddComponent<Vantorel::UI::ToggleEventController>();
    auto* fuse = o->AddComponent<GazeToggle>();
    // Set while the object is inactive, so the value is in place when the component wakes. Two
    // frames of 0.125 s then fill it.
    fuse->duration = 0.25f;
    o->SetActive(true);
    Gaze(*fuse);
    Frames(2);
    EXPECT_TRUE(toggle->isOn());
}

class HoverAnimations : public testing_support::EngineTest {};

// An axis left at 0 in moveToPosition takes the target's rest value: rest (1, 2, 3) with a wish of
// (0, 5, 0) becomes (1, 5, 3). Only y moves.
TEST_F(HoverAnimations, TransformGaze_ZeroAxesKeepTheRestPositionAndExitGoesBack) {
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    target->transform().SetLocalPosition({1, 2, 3});
    // Created inactive so that the target and the wishes are set before the component starts and
    // works out its goal from them.
    auto* hover = engine::SceneObject::CreateInactive("Hover")->AddComponent<Vantorel::Utils::TransformGaze>();
    hover->target = target;
    hover->doPosition = true;
    hover->doScale = true;
    hover->moveToPosition = {0, 5, 0};
    hover->scaleTo = {2, 2, 2};
    hover->sceneObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(hover->moveToPosition, engine::Vector3(1, 5, 3));
    engine::PointerEventData data;
    hover->OnPointerEnter(data);
    Advance(0.5f);
    EXPECT_NEAR(target->transform().localPosition().y, 5.f, 1e-4f);
    EXPECT_NEAR(target->transform().localScale().x, 2.f, 1e-4f);
    hover->OnPointerExit(data);
    Advance(0.5f);
    EXPECT_NEAR(target->transform().localPosition().y, 2.f, 1e-4f);
    EXPECT_NEAR(target->transform().localScale().x, 1.f, 1e-4f);
}

// The goal is the negated local position of the hovering object itself, not the target's: (4, 0,
// -2) gives (-4, 0, 2).
TEST_F(HoverAnimations, TransformGaze_OffsetFromParentUsesMinusItsOwnLocalPosition) {
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    auto* hover = engine::SceneObject::CreateInactive("Hover")->AddComponent<Vantorel::Utils::TransformGaze>();
    hover->transform().SetLocalPosition({4, 0, -2});
    hover->target = target;
    hover->offsetPositionFromParent = true;
    hover->sceneObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(hover->moveToPosition, engine::Vector3(-4, 0, 2));
}

TEST_F(HoverAnimations, GazeButtonAnimation_EnabledChannelsTweenAndDisableSnapsBack) {
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    auto* hover = engine::SceneObject::CreateInactive("Hover")->AddComponent<Vantorel::UI::GazeButtonAnimation>();
    hover->targetTransform = target;
    // The four values are the switch, the goal, the easing and the duration in seconds. Rotation
    // below is switched off, so its 90 degrees must never show.
    hover->scale = {true, {1.5f, 1.5f, 1.5f}, tween::Ease::Linear, 0.2f};
    hover->rotation = {false, {0, 90, 0}, tween::Ease::Linear, 0.2f};
    hover->sceneObject()->SetActive(true);
    engine::PointerEventData data;
    hover->OnPointerEnter(data);
    // Half of the 0.2 s linear tween, so the scale is halfway from 1 to 1.5, which is 1.25.
    Advance(0.1f, 0.05f);
    EXPECT_NEAR(target->transform().localScale().x, 1.25f, 1e-4f);
    EXPECT_NEAR(target->transform().localEulerAngles().y, 0.f, 1e-4f);
    hover->SetEnabled(false);
    EXPECT_EQ(target->transform().localScale(), engine::Vector3(1));
    // Longer than the 0.1 s the tween had left. A tween still running after the disable would move
    // the scale away from 1 again.
    Advance(0.3f);
    EXPECT_EQ(target->transform().localScale(), engine::Vector3(1));
}

}  // namespace
