// The visual state of buttons and toggles and the colours that show it.
#include "VantorelUI/ButtonColorBehaviour.h"
#include "VantorelUI/ButtonEventController.h"
#include "VantorelUI/ButtonInteractableToggleIsOn.h"
#include "VantorelUI/ToggleColorBehaviour.h"
#include "VantorelUI/ToggleEventController.h"
#include "platform/engine/ui/Image.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;
using Vantorel::UI::ButtonColorBehaviour;
using Vantorel::UI::ButtonEventController;
using Vantorel::UI::ColorData;
using Vantorel::UI::SelectableColorsData;
using State = Vantorel::UI::UIEventDataBehaviour::State;

// In the order normal, highlighted, pressed, disabled. All four differ, so a tint tells which
// state was applied.
const SelectableColorsData kColors{Color::Red(), Color::Green(), Color::Blue(), Color::Gray()};

class UiKitSelectableState : public testing_support::EngineTest {
protected:
    // Plain pointers into the scene object and its components. They own nothing, and are of use
    // only as long as the object exists.
    struct Control {
        engine::SceneObject* object;
        engine::Image* graphic;
        ButtonEventController* controller;
        ButtonColorBehaviour* colors;
    };

    // Builds a control with a single coloured graphic. The image is created before the colour
    // behaviour because the behaviour's entry points to it. A null parent gives an object without
    // a parent.
    Control MakeButton(const std::string& name, engine::Transform* parent = nullptr) {
        Control c;
        c.object = engine::SceneObject::Create(name, parent);
        c.object->AddComponent<engine::Button>();
        c.graphic = c.object->AddComponent<engine::Image>();
        c.controller = c.object->AddComponent<ButtonEventController>();
        c.colors = c.object->AddConfigured<ButtonColorBehaviour>([&](ButtonColorBehaviour& b) {
            ColorData entry;
            entry.graphic = c.graphic;
            entry.colors = kColors;
            b.colorData.push_back(entry);
        });
        return c;
    }

    engine::PointerEventData pointer_;
    engine::BaseEventData selection_;
};

// The shown state follows from three things together: whether the pointer is inside, whether it is
// pressed and whether the control is selected. Pressed shows only while the pointer is inside, and
// selection keeps the control highlighted after the pointer has left.
TEST_F(UiKitSelectableState, PointerAndSelectionSequenceGivesTheStatedStatesAndColours) {
    Control b = MakeButton("Button");
    auto& s = *b.colors;
    struct Case {
        const char* what;
        std::function<void()> act;
        State state;
        Color tint;
    };
    // One button goes through all the cases, each starting from what the one before left behind,
    // so they can't be reordered or run singly. "come back pressed", for instance, relies on the
    // press made two cases earlier.
    const Case cases[] = {
        {"at rest", [] {}, State::Normal, Color::Red()},
        {"enter", [&] { s.OnPointerEnter(pointer_); }, State::Highlighted, Color::Green()},
        {"down", [&] { s.OnPointerDown(pointer_); }, State::Pressed, Color::Blue()},
        {"up inside", [&] { s.OnPointerUp(pointer_); }, State::Highlighted, Color::Green()},
        {"exit", [&] { s.OnPointerExit(pointer_); }, State::Normal, Color::Red()},
        {"enter and press", [&] { s.OnPointerEnter(pointer_); s.OnPointerDown(pointer_); }, State::Pressed, Color::Blue()},
        {"leave while pressed", [&] { s.OnPointerExit(pointer_); }, State::Normal, Color::Red()},
        {"come back pressed", [&] { s.OnPointerEnter(pointer_); }, State::Pressed, Color::Blue()},
        {"select, release, leave", [&] { s.OnSelect(selection_); s.OnPointerUp(pointer_); s.OnPointerExit(pointer_); },
         State::Highlighted, Color::Green()},
        {"press outside while selected", [&] { s.OnPointerDown(pointer_); }, State::Highlighted, Color::Green()},
        {"deselect", [&] { s.OnPointerUp(pointer_); s.OnDeselect(selection_); }, State::Normal, Color::Red()},
    };
    for (const Case& c : cases) {
        c.act();
        // Longer than the 0.1 s fade, so the tint has arrived and can be compared exactly.
        Advance(0.2f);
        EXPECT_EQ(s.CurrentState(), c.state) << c.what;
        EXPECT_EQ(b.graphic->tint, c.tint) << c.what;
    }
}

TEST_F(UiKitSelectableState, SecondFadeWithinFiftyMillisecondsStartsFromTheColourReached) {
    Control b = MakeButton("Button");
    ASSERT_EQ(b.graphic->tint, Color::Red());
    b.colors->OnPointerEnter(pointer_);  // red -> green over 0.1 s
    // Half of the 0.1 s fade: red (1, 0, 0) and green (0, 1, 0) meet at (0.5, 0.5, 0).
    Step(0.05f);
    const Color reached = b.graphic->tint;
    EXPECT_EQ(reached, Color(0.5f, 0.5f, 0, 1));
    b.colors->OnPointerDown(pointer_);  // -> blue, from where the first fade got to
    // Starting the second fade must not change the tint by itself. A jump to full green or back to
    // red would be seen as a flicker.
    EXPECT_EQ(b.graphic->tint, reached);
    Step(0.05f);
    // Halfway from the reached colour to blue, which is (0.25, 0.25, 0.5).
    EXPECT_EQ(b.graphic->tint, engine::Math::Lerp(reached, Color::Blue(), 0.5f));
    Step(0.05f);
    EXPECT_EQ(b.graphic->tint, Color::Blue());
}

TEST_F(UiKitSelectableState, DisablingAppliesNoneAtOnceAndAFadeInFlightCannotOverwriteIt) {
    Control b = MakeButton("Button");
    b.colors->OnPointerEnter(pointer_);
    // Leaves the fade to green unfinished, so there is something that could still write to the
    // tint after the deactivation.
    Step(0.03f);
    b.object->SetActive(false);
    // White is in none of the four state colours, so it can only come from the None state, and it
    // is there without a frame being run.
    EXPECT_EQ(b.graphic->tint, Color::White());
    // Enough time for the old fade to have reached green, had it gone on.
    Advance(0.2f);
    EXPECT_EQ(b.graphic->tint, Color::White());
    EXPECT_FALSE(b.colors->isPointerInside());

    // Re-enabled under a resting pointer: Normal until the next pointer event.
    b.object->SetActive(true);
    EXPECT_EQ(b.colors->CurrentState(), State::Normal);
    // The first colour after enabling is set directly, not faded in from white.
    EXPECT_EQ(b.graphic->tint, Color::Red());
}

// The button sits below two nested groups, and either one can disable it. The state changes as
// soon as a group does, while the tint needs the time of a fade.
TEST_F(UiKitSelectableState, InterfaceGroupsDisableTheControlUnlessAGroupBelowIgnoresThem) {
    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    auto* outer = panel->AddComponent<engine::InterfaceGroup>();
    engine::SceneObject* inner = engine::SceneObject::Create("Inner", &panel->transform());
    auto* innerGroup = inner->AddComponent<engine::InterfaceGroup>();
    Control b = MakeButton("Button", &inner->transform());

    outer->SetInteractable(false);
    EXPECT_EQ(b.colors->CurrentState(), State::Disabled);
    Advance(0.2f);
    EXPECT_EQ(b.graphic->tint, Color::Gray());

    // The outer group is still not interactable. The control comes back only because the search
    // for a blocking group now ends at the inner one.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(b.colors->CurrentState(), State::Normal);

    // Ignoring the parents does not free the button from the inner group's own flag.
    innerGroup->SetInteractable(false);
    EXPECT_EQ(b.colors->CurrentState(), State::Disabled);
}

// The controller passes the flag on to the button, and the colour behaviour takes its state from
// there, so both have to agree right after the call, with no frame between.
TEST_F(UiKitSelectableState, ControlsOwnFlagThroughTheControllerShowsDisabled) {
    Control b = MakeButton("Button");
    b.controller->SetInteractable(false);
    EXPECT_FALSE(b.object->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(b.colors->CurrentState(), State::Disabled);
    b.controller->SetInteractable(true);
    EXPECT_EQ(b.colors->CurrentState(), State::Normal);
}

// The gate opens when at least one toggle is on and closes when none is. The colours follow by way
// of the button's interactable flag.
TEST_F(UiKitSelectableState, ThreeTogglesGateTheSubmitButtonAndItsColours) {
    std::vector<engine::Ref<Vantorel::UI::ToggleEventController>> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* o = engine::SceneObject::Create("Toggle" + std::to_string(i));
        o->AddComponent<engine::Toggle>();
        toggles.emplace_back(o->AddComponent<Vantorel::UI::ToggleEventController>());
    }
    Control submit = MakeButton("Submit");
    // Added while all three toggles are off, so the gate has to close the button on its own,
    // before any toggle has changed.
    submit.object->AddConfigured<Vantorel::UI::ButtonInteractableToggleIsOn>(
        [&](Vantorel::UI::ButtonInteractableToggleIsOn& gate) { gate.toggles = toggles; });

    EXPECT_FALSE(submit.object->GetComponent<engine::Button>()->interactable());
    Advance(0.2f);
    EXPECT_EQ(submit.colors->CurrentState(), State::Disabled);
    EXPECT_EQ(submit.graphic->tint, Color::Gray());

    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(submit.object->GetComponent<engine::Button>()->interactable());
    Advance(0.2f);
    EXPECT_EQ(submit.colors->CurrentState(), State::Normal);
    EXPECT_EQ(submit.graphic->tint, Color::Red());

    // Flips the only toggle that is on, which leaves none and closes the gate again.
    toggles[1]->SwitchToggle();
    EXPECT_FALSE(submit.object->GetComponent<engine::Button>()->interactable());
}

TEST_F(UiKitSelectableState, ToggleColoursUseTheActiveSetWhileOn) {
    auto* o = engine::SceneObject::Create("Toggle");
    o->AddComponent<engine::Toggle>();
    auto* graphic = o->AddComponent<engine::Image>();
    auto* controller = o->AddComponent<Vantorel::UI::ToggleEventController>();
    o->AddConfigured<Vantorel::UI::ToggleColorBehaviour>([&](Vantorel::UI::ToggleColorBehaviour& b) {
        Vantorel::UI::ToggleColorData entry;
        entry.graphic = graphic;
        entry.colors = kColors;
        // Same order as the normal set. Black is thus the resting colour while on, and can't be
        // confused with the red of the off state.
        entry.activeColors = {Color::Black(), Color::White(), Color::Clear(), Color::Gray()};
        b.colorData.push_back(entry);
    });
    EXPECT_EQ(graphic->tint, Color::Red());
    controller->SetIsOn(true);
    Advance(0.2f);
    EXPECT_EQ(graphic->tint, Color::Black());
    controller->SetIsOn(false);
    Advance(0.2f);
    EXPECT_EQ(graphic->tint, Color::Red());
}

// Keys left out of the JSON keep their defaults: white for normal, and white at half alpha for
// disabled.
TEST_F(UiKitSelectableState, SelectableColorsAssetReadsColoursAndKeepsDefaultsForMissingOnes) {
    auto parsed = engine::JsonUtility::FromJson<SelectableColorsData>(
        R"({"pressed": {"r": 0.25, "g": 0.5, "b": 0.75, "a": 1}})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->normal, Color::White());
    EXPECT_EQ(parsed->pressed, Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(parsed->disabled, Color(1, 1, 1, 0.5f));

    auto shipped = engine::Resources::Load<SelectableColorsData>("UI/DefaultSelectableColors");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->highlighted, Color::White());
    EXPECT_EQ(shipped->disabled, Color(1, 1, 1, 0.5f));

    // A number where a colour object belongs makes the whole parse fail, and the result names the
    // field at fault.
    auto wrong = engine::JsonUtility::FromJson<SelectableColorsData>(R"({"normal": 3})");
    EXPECT_FALSE(wrong);
    EXPECT_EQ(wrong.field, "normal");
}

}  // namespace
