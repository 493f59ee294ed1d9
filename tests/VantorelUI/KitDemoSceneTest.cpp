// The kit's demo scene driven by the scripted pointer through the real event dispatch.
#include "VantorelEventSystem/MousePointerBehaviour.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "VantorelUI/ButtonEventController.h"
#include "VantorelUI/ToggleEventController.h"
#include "content/Content.h"
#include "content/KitDemoScene.h"
#include "platform/engine/ui/PointerInputModule.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;
using engine::Vector2;

class UiKitDemoScene : public testing_support::EngineTest {
protected:
    static Vector2 Centre() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}; }
    // Takes an offset from the screen centre. The entry is scheduled for the coming frame, and two
    // frames are run so that the tap has gone through before the caller checks anything.
    void Tap(Vector2 offset) {
        script_.Pointer(frame() + 1, Centre() + offset);
        Steps(2);
    }
};

// Covers the whole chain: the tap turns a toggle on, the toggle makes Submit interactable, and
// only then can the second tap click it and have its text typed out.
TEST_F(UiKitDemoScene, ChoosingATopicEnablesSubmitAndItsClickIsTypedIntoTheStatus) {
    // Has to come before the load, which asks for the scene by name.
    content::RegisterContent();
    engine::SceneManager::LoadScene(content::kKitDemoScene);
    Advance(0.6f);  // the canvas fades in

    auto* submit = SceneObject::Find("Submit")->GetComponent<engine::Button>();
    auto* sharks = SceneObject::Find("Sharks")->GetComponent<Vantorel::UI::ToggleEventController>();
    auto* status = SceneObject::Find("StatusLabel")->GetComponent<engine::Text>();
    EXPECT_FALSE(submit->interactable());

    Tap({0, 0});  // Sharks
    Advance(0.2f);
    EXPECT_TRUE(sharks->IsOn());
    EXPECT_TRUE(submit->interactable());

    Tap({0, -100});  // Submit
    // Time for the 14 characters of "Clicked Submit" to be typed out.
    Advance(1.f);
    EXPECT_EQ(status->text, "Clicked Submit");
}

TEST_F(UiKitDemoScene, ControlsAreDrivenByTheTouchableEventSystemThroughTheMousePointer) {
    content::RegisterContent();
    engine::SceneManager::LoadScene(content::kKitDemoScene);
    Advance(0.6f);
    auto* system = Vantorel::Events::TouchableEventSystem::Instance();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(engine::EventSystem::current(), system);
    // No second input module may be present, or the same pointer input could be handled twice.
    EXPECT_TRUE(SceneObject::FindObjectsOfType<engine::PointerInputModule>().empty());
    auto* mouse = SceneObject::FindObjectOfType<Vantorel::Events::MousePointerBehaviour>();
    ASSERT_NE(mouse, nullptr);
    // The one registered pointer has to be the mouse's own, compared by address in the next check.
    ASSERT_EQ(system->pointers.size(), 1u);
    EXPECT_EQ(system->pointers[0].get(), mouse->pointer());

    // A move without a press, to the spot where the other test taps Submit, so the hover target
    // can be checked by itself.
    script_.Pointer(frame() + 1, Centre() + Vector2(0, -100), engine::ScriptedInput::Entry::Action::Move);
    Step();
    EXPECT_EQ(mouse->pointer()->data->pointerEnter.get(), SceneObject::Find("Submit"));
}

}  // namespace
