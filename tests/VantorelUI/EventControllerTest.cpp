// The click pipeline of the event controllers and the click animations that complete it.
#include "VantorelUI/ButtonEventController.h"
#include "VantorelUI/ButtonSFXBase.h"
#include "VantorelUI/ClickAnimations.h"
#include "VantorelUI/SimpleEventButton.h"
#include "VantorelUI/ToggleEventController.h"
#include "VantorelUI/ToggleLinkedObject.h"
#include "tests/support/EngineTest.h"

#include <vector>

namespace {

using Vantorel::UI::ButtonEventController;
using Vantorel::UI::SelectableEventController;

// What a controller raised, in order.
struct Recorder {
    std::vector<std::string> seen;
    // The listeners capture this recorder's address, so it has to stay in place for as long as the
    // controller can raise events. The value is written into the text, so one list shows both
    // order and payload.
    void Listen(SelectableEventController& c) {
        c.onAnimate.Add(this, [this] { seen.push_back("animate"); });
        c.onPreClick.Add(this, [this] { seen.push_back("preclick"); });
        c.onClick.Add(this, [this] { seen.push_back("click"); });
        c.onValueChanged.Add(this, [this](bool v) { seen.push_back(v ? "value:on" : "value:off"); });
    }
};

// Gives the tests a button with a controller and a recorder listening to it. Tests that need a
// toggle build their own object and attach the same recorder.
class UiKitEventController : public testing_support::EngineTest {
protected:
    // The controller finds the Button on its own object. Click animations are left to the tests,
    // which add them afterwards.
    engine::SceneObject* MakeButton() {
        auto* o = engine::SceneObject::Create("Button");
        button_ = o->AddComponent<engine::Button>();
        controller_ = o->AddComponent<ButtonEventController>();
        recorder_.Listen(*controller_);
        return o;
    }
    // Raises the button's event directly, without going through pointer input.
    void Click() { button_->onClick.Invoke(); }

    engine::Button* button_ = nullptr;
    ButtonEventController* controller_ = nullptr;
    Recorder recorder_;
};

using Seen = std::vector<std::string>;

TEST_F(UiKitEventController, ButtonClickRaisesClickThenValueFalse) {
    MakeButton();
    Click();
    // A plain button has no on or off state, so its value event carries false.
    EXPECT_EQ(recorder_.seen, (Seen{"click", "value:off"}));
}

TEST_F(UiKitEventController, PreClickComesFirstWhenAskedFor) {
    MakeButton();
    controller_->usePreButtonClick = true;
    Click();
    EXPECT_EQ(recorder_.seen, (Seen{"preclick", "click", "value:off"}));
}

TEST_F(UiKitEventController, WithoutUseButtonClickNothingIsRaised) {
    MakeButton();
    controller_->useButtonClick = false;
    Click();
    // The switch blocks both ways in, the button's own event and a direct InvokeClick.
    // InvokeButtonClickAfterValidation skips that check and raises the click alone, with no value
    // event.
    controller_->InvokeClick(true);
    EXPECT_TRUE(recorder_.seen.empty());
    controller_->InvokeButtonClickAfterValidation();
    EXPECT_EQ(recorder_.seen, (Seen{"click"}));
}

TEST_F(UiKitEventController, DisabledControllerDoesNotListenToItsButton) {
    MakeButton();
    controller_->SetEnabled(false);
    Click();
    EXPECT_TRUE(recorder_.seen.empty());
    // Enabling again must subscribe exactly once: a doubled subscription would show up as two
    // clicks in the list.
    controller_->SetEnabled(true);
    Click();
    EXPECT_EQ(recorder_.seen, (Seen{"click", "value:off"}));
}

TEST_F(UiKitEventController, ToggleClickCarriesItsValueAndSwitchToggleInverts) {
    auto* o = engine::SceneObject::Create("Toggle");
    o->AddComponent<engine::Toggle>();
    auto* controller = o->AddComponent<Vantorel::UI::ToggleEventController>();
    recorder_.Listen(*controller);
    // The toggle starts off, so inverting it gives on. Each change of state raises a click and
    // then the new value, whether it came from SwitchToggle or SetIsOn.
    controller->SwitchToggle();
    EXPECT_TRUE(controller->IsOn());
    controller->SetIsOn(false);
    EXPECT_EQ(recorder_.seen, (Seen{"click", "value:on", "click", "value:off"}));
}

TEST_F(UiKitEventController, AnimatedClickRaisesOnlyAnimateUntilThePunchEnds) {
    engine::SceneObject* o = MakeButton();
    o->AddComponent<Vantorel::UI::GeneralButtonAnimation>();
    EXPECT_TRUE(controller_->AnimateButton());
    Click();
    EXPECT_EQ(recorder_.seen, (Seen{"animate"}));
    // The punch lasts about 0.15 s, so 0.1 s is still inside it and 0.2 s is past its end. The
    // click and value events are held back until then, and the button is back at full scale.
    Advance(0.1f);
    EXPECT_EQ(recorder_.seen, (Seen{"animate"}));
    Advance(0.1f);
    EXPECT_EQ(recorder_.seen, (Seen{"animate", "click", "value:off"}));
    EXPECT_EQ(o->transform().localScale(), engine::Vec3::one);
}

TEST_F(UiKitEventController, AnimationWithoutPerformClickAfterNeverClicks) {
    engine::SceneObject* o = MakeButton();
    // With this off the animation still plays, but nothing completes the click, even long after
    // the punch is over.
    o->AddComponent<Vantorel::UI::GeneralButtonAnimation>()->performClickAfter = false;
    Click();
    Advance(1.f);
    EXPECT_EQ(recorder_.seen, (Seen{"animate"}));
}

TEST_F(UiKitEventController, SecondClickWithinThePunchGivesOneClickAfterItsOwnDuration) {
    engine::SceneObject* o = MakeButton();
    o->AddComponent<Vantorel::UI::GeneralButtonAnimation>();
    Click();
    // Single steps of a chosen length put each check at an exact time within the punch.
    Step(0.05f);
    EXPECT_NE(o->transform().localScale(), engine::Vec3::one);  // mid-dip
    Click();
    // The second click comes at 0.05 s, so its punch runs until 0.20 s. These steps reach 0.15 s,
    // where the first punch would have clicked, and the next one reaches 0.21 s.
    Step(0.05f);
    Step(0.05f);  // the first punch would have ended here
    EXPECT_EQ(recorder_.seen, (Seen{"animate", "animate"}));
    Step(0.06f);
    EXPECT_EQ(recorder_.seen, (Seen{"animate", "animate", "click", "value:off"}));
    Advance(0.5f);
    // Still four entries after another half second, so the replaced punch did not deliver a late
    // click of its own.
    EXPECT_EQ(recorder_.seen.size(), 4u);
    // The second punch started from the rest scale, so the button is not left shrunk.
    EXPECT_EQ(o->transform().localScale(), engine::Vec3::one);
}

TEST_F(UiKitEventController, ToggleAnimationClicksWithTheToggleStateEvenWithoutPerformClickAfter) {
    auto* o = engine::SceneObject::Create("Toggle");
    auto* toggle = o->AddComponent<engine::Toggle>();
    auto* controller = o->AddComponent<Vantorel::UI::ToggleEventController>();
    o->AddComponent<Vantorel::UI::GeneralToggleAnimation>()->performClickAfter = false;
    recorder_.Listen(*controller);
    // The toggle is set directly, not through the controller, and the controller still answers
    // with the animation first. The click that follows carries the state the toggle has then.
    toggle->SetIsOn(true);
    EXPECT_EQ(recorder_.seen, (Seen{"animate"}));
    Advance(0.2f);
    EXPECT_EQ(recorder_.seen, (Seen{"animate", "click", "value:on"}));
}

TEST_F(UiKitEventController, FlashShowsTheFlashColourAndClicksAfterTwiceItsDuration) {
    engine::SceneObject* o = MakeButton();
    auto* tapped = engine::SceneObject::Create("Tapped", &o->transform())->AddComponent<engine::Image>();
    // The overlay starts transparent, so any alpha seen later comes from the flash.
    tapped->color.a = 0;
    auto* label = engine::SceneObject::Create("Label", &o->transform())->AddComponent<engine::Text>();
    label->color = engine::Color::Black();
    auto* icon = engine::SceneObject::Create("Icon", &o->transform())->AddComponent<engine::Image>();
    // The references are filled in through the configuring callback, so the flash has its image,
    // label and icon together with its colour.
    o->AddConfigured<Vantorel::UI::ButtonFlashAnimation>([&](Vantorel::UI::ButtonFlashAnimation& f) {
        f.tappedImage = tapped;
        f.label = label;
        f.icon = icon;
        f.flashColor = engine::Color::Red();
    });
    Click();
    // The flash takes 0.15 s each way. At 0.075 s, half of the way in, label and icon already have
    // the full flash colour, while the overlay is still partly faded.
    Step(0.075f);
    EXPECT_EQ(label->color, engine::Color::Red());
    EXPECT_EQ(icon->color, engine::Color::Red());
    EXPECT_GT(tapped->color.a, 0.f);
    EXPECT_LT(tapped->color.a, 1.f);
    Step(0.1f);  // past the turn
    // At 0.175 s the way back has begun. The label has its old colour again at once, but the click
    // still waits for the overlay to fade out.
    EXPECT_EQ(label->color, engine::Color::Black());
    EXPECT_EQ(recorder_.seen, (Seen{"animate"}));
    // Brings the time to 0.305 s, just past twice the 0.15 s duration.
    Step(0.13f);
    EXPECT_NEAR(tapped->color.a, 0.f, 1e-4f);
    EXPECT_EQ(recorder_.seen, (Seen{"animate", "click", "value:off"}));
}

TEST_F(UiKitEventController, SimpleEventButtonClicksOnEnterAndExitAsConfigured) {
    engine::SceneObject* o = MakeButton();
    auto* simple = o->AddComponent<Vantorel::UI::SimpleEventButton>();
    // Exit is switched off and enter keeps its default, so the two pointer calls must yield a
    // single click.
    simple->useOnExit = false;
    engine::PointerEventData pointer;
    simple->OnPointerEnter(pointer);
    simple->OnPointerExit(pointer);
    EXPECT_EQ(recorder_.seen, (Seen{"click", "value:off"}));
}

TEST_F(UiKitEventController, LinkedObjectFollowsTheToggle) {
    auto* linked = engine::SceneObject::Create("Linked");
    auto* o = engine::SceneObject::Create("Toggle");
    o->AddComponent<engine::Toggle>();
    auto* controller = o->AddComponent<Vantorel::UI::ToggleEventController>();
    o->AddConfigured<Vantorel::UI::ToggleLinkedObject>(
        [&](Vantorel::UI::ToggleLinkedObject& l) { l.toggleObject = linked; });
    // The object is created active and the toggle is off, so the link must have applied the
    // toggle's state when it was set up, before any change.
    EXPECT_FALSE(linked->activeSelf());
    controller->SetIsOn(true);
    EXPECT_TRUE(linked->activeSelf());
    controller->SwitchToggle();
    EXPECT_FALSE(linked->activeSelf());
}

TEST_F(UiKitEventController, ClickSoundFindsTheSourceInTheParents) {
    auto* panel = engine::SceneObject::Create("Panel");
    auto* source = panel->AddComponent<engine::AudioSource>();
    auto* o = engine::SceneObject::Create("Button", &panel->transform());
    // The button is made by hand because it needs a parent, and storing it in button_ lets Click
    // work as usual.
    button_ = o->AddComponent<engine::Button>();
    o->AddComponent<ButtonEventController>();
    auto clip = std::make_shared<engine::AudioClip>("click", 1, 48000, std::vector<float>(480, 0.f));
    o->AddConfigured<Vantorel::UI::ButtonSFXBase>([&](Vantorel::UI::ButtonSFXBase& s) { s.buttonClickSFX = clip; });
    Click();
    // The audio source sits on the panel and not on the button, so finding the clip there shows
    // that the search went up the hierarchy.
    EXPECT_EQ(source->clip(), clip);
}

}  // namespace
