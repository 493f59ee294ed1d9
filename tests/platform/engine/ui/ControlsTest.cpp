/*
 * Works a toggle group and a slider through scripted pointer input and checks their values,
 * callbacks and visuals. The fixture supplies a canvas, and the tests place controls on it by
 * their offset from the centre, so a tap at Centre() plus that offset hits the control. Callbacks
 * append to a local list, which shows both the order of changes and that no extra ones were
 * raised.
 */
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "tests/platform/engine/ui/InterfaceTest.h"

using namespace engine;

namespace {

class InterfaceControlsTest : public testing_support::InterfaceTest {
protected:
    using Action = ScriptedInput::Entry::Action;
    void SetUp() override {
        InterfaceTest::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }
    // The toggle shares an object with its background image, which gives the pointer something to
    // hit. The check mark is a child image that is shown or hidden with the state.
    Toggle* MakeToggle(const std::string& name, Vector2 position, ToggleGroup* group) {
        Image* image = MakeImage(canvas_->sceneObject(), name, position, {50, 50});
        Image* check = MakeImage(image->sceneObject(), name + "Check", {0, 0}, {20, 20});
        return image->sceneObject()->AddConfigured<Toggle>([&](Toggle& t) {
            t.graphic = check;
            t.SetGroup(group);
        });
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(InterfaceControlsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* group = SceneObject::Create("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {-100, 0}, group);
    Toggle* b = MakeToggle("B", {100, 0}, group);
    std::vector<std::string> changes;
    a->onValueChanged.Add(this, [&](bool on) { changes.push_back(on ? "a on" : "a off"); });
    b->onValueChanged.Add(this, [&](bool on) { changes.push_back(on ? "b on" : "b off"); });

    a->SetIsOn(true);
    Tap(Centre() + Vector2(100, 0));  // click B
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->graphic->enabled());
    EXPECT_TRUE(b->graphic->enabled());
    Tap(Centre() + Vector2(100, 0));  // the last one on stays on
    EXPECT_TRUE(b->isOn());
    // The old toggle goes off before the new one reports on. The second tap on B changes nothing
    // and so adds no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"a on", "a off", "b on"}));

    // With this set, the same tap that was refused above may switch off the last toggle.
    group->allowSwitchOff = true;
    Tap(Centre() + Vector2(100, 0));
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(InterfaceControlsTest, SliderFollowsPressAndDragAndMovesFillAndHandle) {
    Image* background = MakeImage(canvas_->sceneObject(), "Slider", {0, 0}, {200, 20});
    // Fill and handle are placed through their anchors, which the slider moves as its value
    // changes.
    Image* fill = MakeImage(background->sceneObject(), "Fill", {0, 0}, {0, 0});
    Image* handle = MakeImage(background->sceneObject(), "Handle", {0, 0}, {10, 20});
    auto* slider = background->sceneObject()->AddConfigured<Slider>([&](Slider& s) {
        s.fillRect = fill->rectTransform();
        s.handleRect = handle->rectTransform();
    });
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.Add(this, [&](float v) { values.push_back(v); });

    // The bar is 200 wide and centred, so x = -50 lies 50 / 200 = 0.25 along, or 2.5 of 10. The
    // move to 52 lies at 152 / 200 = 0.76, or 7.6.
    script_.Pointer(frame() + 1, Centre() + Vector2(-50, 0), Action::Down);   // a quarter along
    script_.Pointer(frame() + 2, Centre() + Vector2(52, 3), Action::Move);    // three quarters
    script_.Pointer(frame() + 3, Centre() + Vector2(52, 3), Action::Up);
    Steps(3);
    // The release happens where the last move ended, so it raises no third change.
    EXPECT_EQ(values, (std::vector<float>{3, 8}));  // 2.5 and 7.6 rounded
    // The normalized value comes from the rounded 8 and not from the pointer's 0.76, and the
    // anchors follow it.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.8f);
    EXPECT_TRUE(Math::ApproxEqual(fill->rectTransform()->anchorMax(), Vector2(0.8f, 1)));
    EXPECT_TRUE(Math::ApproxEqual(handle->rectTransform()->anchorMin(), Vector2(0.8f, 0)));

    // Values set from code are held to the range too, so 42 stops at the maximum.
    slider->SetValue(42);
    EXPECT_EQ(slider->value(), 10);
}

}  // namespace
