/*
 * Checks the camera and mouse pointer sources and the screen tap handler from input to events. A
 * source puts its pointer in the event system's list when it is created and takes it off when
 * destroyed. During a Step the system casts the listed pointers and sends events, which recorders
 * on the targets keep as short names in order of arrival, so the expected lists also fix the order
 * inside one frame. Input is scripted for frame() + n, counted from the frame before the next
 * Step, and must be scheduled before the Steps that play it.
 */
#include "VantorelEventSystem/CameraPointer.h"
#include "VantorelEventSystem/EventClickHandler.h"
#include "VantorelEventSystem/MousePointerBehaviour.h"
#include "tests/VantorelEventSystem/PointerTest.h"

#include <functional>

namespace events_test {
namespace {

using Events = std::vector<std::string>;

// Derives from the plain engine fixture because PointerTest would create an event system in SetUp.
class NoEventSystemTest : public testing_support::EngineTest {};

TEST_F(NoEventSystemTest, CameraPointerWithoutEventSystemLogsAndDisablesItself) {
    // The capture has to start before the component is added: the error is expected during the
    // adding, with no Step in between.
    LogCapture log;
    auto* pointer = SceneObject::Create("Head")->AddComponent<CameraPointer>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no TouchableEventSystem in the scene, Pointer will not work"));
    EXPECT_FALSE(pointer->enabled());
    EXPECT_EQ(pointer->rangedPointer(), nullptr);
}

TEST_F(NoEventSystemTest, MousePointerWithoutEventSystemRegistersNothing) {
    auto* mouse = SceneObject::Create("Mouse")->AddComponent<MousePointerBehaviour>();
    EXPECT_EQ(mouse->pointer(), nullptr);
    // Runs the behaviour's frames with a null pointer, which they have to tolerate.
    Steps(2);
}

class PointerSourcesTest : public PointerTest {
protected:
    CameraPointer* MakeCameraPointer(unsigned layers = Layers::kEverything) {
        return SceneObject::Create("Head")->AddConfigured<CameraPointer>(
            [layers](CameraPointer& c) { c.rangedPointerLayers = layers; });
    }
    MousePointerBehaviour* MakeMousePointer() {
        Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        return SceneObject::Create("Mouse")->AddConfigured<MousePointerBehaviour>(
            [camera](MousePointerBehaviour& m) { m.m_Camera = camera; });
    }
    // A camera at the origin sees its forward line here, so a cursor at this point meets a target
    // in the middle of a panel.
    static Vector2 Centre() { return {Screen::width() * 0.5f, Screen::height() * 0.5f}; }
};

TEST_F(PointerSourcesTest, CameraPointerRegistersAValidatedRangePointerItOwns) {
    CameraPointer* source = MakeCameraPointer(1u << 3);
    RangePointer* pointer = source->rangedPointer();
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(system_->pointers.size(), 1u);
    EXPECT_EQ(system_->pointers[0].get(), pointer);
    auto* record = dynamic_cast<GazePointerEventData*>(pointer->data.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->owner.get(), source->sceneObject());
    EXPECT_TRUE(pointer->needsValidation);
    EXPECT_EQ(pointer->validTypes.size(), 8u);
    EXPECT_EQ(pointer->layermask, 1u << 3);
    // The source hands its mask to the pointer again during the frame, so a change made after
    // registration still counts: bit 4 replaces bit 3.
    source->rangedPointerLayers = 1u << 4;
    Step();
    EXPECT_EQ(pointer->layermask, 1u << 4);
}

TEST_F(PointerSourcesTest, CameraPointerReenabledKeepsItsPointerAndHoverState) {
    EventRecorder* button = MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
    CameraPointer* source = MakeCameraPointer();
    Step();
    RangePointer* pointer = source->rangedPointer();
    EXPECT_EQ(button->Take(), (Events{"enter"}));
    // No Step runs between disabling and enabling, so the system does not process the pointer
    // while it is off and the hover survives without an exit.
    source->SetEnabled(false);
    EXPECT_FALSE(pointer->enabled);
    source->SetEnabled(true);
    EXPECT_EQ(source->rangedPointer(), pointer);
    EXPECT_TRUE(pointer->enabled);
    EXPECT_EQ(pointer->data->pointerEnter.get(), button->sceneObject());
    Step();
    // A pointer made anew, or one whose hover was lost, would send a second "enter" here.
    EXPECT_TRUE(button->Take().empty());
    EXPECT_EQ(system_->pointers.size(), 1u);
}

TEST_F(PointerSourcesTest, CameraPointerGazesAlongItsForwardAndNeverPresses) {
    // The offset adds to the distance, so the panel stands at z = 5. From z = 10, turned by 180
    // degrees, the camera first looks at its back.
    EventRecorder* button = MakeTarget(MakeWorldCanvas("Panel", 3, {0, 0, 2}), "Button");
    CameraPointer* source = MakeCameraPointer();
    source->transform().SetPosition({0, 0, 10});
    source->transform().SetRotation(Math::Euler(0, 180, 0));
    Steps(3);
    EXPECT_EQ(button->Take(), Events{});  // seen from behind
    source->transform().SetPosition({0, 0, 0});
    source->transform().SetRotation(QuatIdentity());
    // A tap in the middle of the target must not become a press: only the mouse source takes its
    // presses from the input.
    script_.Pointer(frame() + 1, Centre());
    Steps(3);
    EXPECT_EQ(button->Take(), (Events{"enter"}));
    // One gaze for each of the three frames in front. Take leaves gazeTimes alone, so the count
    // also shows that none came from behind.
    EXPECT_EQ(button->gazeTimes.size(), 3u);
}

TEST_F(PointerSourcesTest, DestroyedSourcesTakeTheirPointersOffTheList) {
    CameraPointer* camera = MakeCameraPointer();
    MousePointerBehaviour* mouse = MakeMousePointer();
    ASSERT_EQ(system_->pointers.size(), 2u);
    // The sources go one at a time, to show that removing one leaves the other's pointer in the
    // list.
    Destroy(camera->sceneObject());
    Step();
    ASSERT_EQ(system_->pointers.size(), 1u);
    EXPECT_EQ(system_->pointers[0].get(), mouse->pointer());
    Destroy(mouse->sceneObject());
    Step();
    EXPECT_TRUE(system_->pointers.empty());
}

TEST_F(PointerSourcesTest, MousePointerClicksWhatLiesUnderTheCursor) {
    EventRecorder* left = MakeTarget(MakeWorldCanvas("Panel", 3), "Left", {-1, 0});
    MousePointerBehaviour* mouse = MakeMousePointer();
    auto* record = dynamic_cast<MousePointerEventData*>(mouse->pointer()->data.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->owner.get(), mouse->sceneObject());
    EXPECT_EQ(record->mouseCamera.get(), mouse->camera());

    // The target spans x from -1.5 to -0.5, so a ray along the camera's forward line would miss
    // it; the ray has to go through the cursor.
    Vector3 onLeft = mouse->camera()->WorldToScreenPoint({-1, 0, 3});
    // Without an action the script plays a whole tap, with the release in a later frame than the
    // press.
    script_.Pointer(frame() + 1, {onLeft.x, onLeft.y});
    Steps(3);
    // The press is taken in the frame it happens, before the enter the system's order sends after it.
    EXPECT_EQ(left->Take(), (Events{"down", "enter", "up", "click 1"}));
    // The hit lies under the cursor, not on the camera's forward line.
    EXPECT_TRUE(Math::ApproxEqual(record->pointerCurrentRaycast.worldPosition, Vector3(-1, 0, 3)))
        << record->pointerCurrentRaycast.worldPosition.x;
}

TEST_F(PointerSourcesTest, TouchThatBeginsAndEndsInOneFramePressesAndReleasesInThatFramesProcessing) {
    EventRecorder* button = MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
    MousePointerBehaviour* mouse = MakeMousePointer();
    std::uint64_t tap = frame() + 1;
    script_.Pointer(tap, Centre(), ScriptedInput::Entry::Action::Down);
    script_.Pointer(tap, Centre(), ScriptedInput::Entry::Action::Up);
    Step();
    // Press and release are both handled before the frame's enter, so "enter" comes last here;
    // when the button is held over several frames it falls between "down" and "up".
    EXPECT_EQ(button->Take(), (Events{"down", "up", "click 1", "enter"}));
    EXPECT_FALSE(mouse->pointer()->pressed);  // the frame's flags are cleared once processed
    Step();
    EXPECT_TRUE(button->Take().empty());
}

TEST_F(PointerSourcesTest, PressReachesHandlersInItsFrameWhicheverWasCreatedFirst) {
    for (bool sourceFirst : {false, true}) {
        Restart();
        Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        // Kept inactive so that the source does not start before the order of creation is settled;
        // SetActive below starts it.
        SceneObject* mouseObject = SceneObject::CreateInactive("Mouse");
        mouseObject->AddConfigured<MousePointerBehaviour>([camera](MousePointerBehaviour& m) { m.m_Camera = camera; });
        if (sourceFirst) {  // the source's component comes before the system's
            // Making the system again also renews system_, which would otherwise point at the
            // destroyed one.
            DestroyImmediate(system_->sceneObject());
            MakeEventSystem();
        }
        mouseObject->SetActive(true);
        EventRecorder* button = MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
        // The cursor arrives a frame early so that "enter" is out of the way and the press frame
        // can be compared with "down" alone.
        script_.Pointer(frame() + 1, Centre(), ScriptedInput::Entry::Action::Move);
        Step();
        EXPECT_EQ(button->Take(), (Events{"enter"}));
        script_.Pointer(frame() + 1, Centre(), ScriptedInput::Entry::Action::Down);
        Step();
        // A press taken one frame late would leave this list empty.
        EXPECT_EQ(button->Take(), (Events{"down"})) << (sourceFirst ? "source first" : "system first");
    }
}

TEST_F(PointerSourcesTest, RemovingASourceSendsExitAndReleaseLikeDisablingIt) {
    // Pairs a way of taking the source away with the name shown when its case fails.
    struct Case {
        const char* name;
        std::function<void(MousePointerBehaviour*)> remove;
    };
    const Case cases[] = {
        {"disabled", [](MousePointerBehaviour* m) { m->SetEnabled(false); }},
        {"destroyed", [](MousePointerBehaviour* m) { Destroy(m->sceneObject()); }},
        {"destroyed at once", [](MousePointerBehaviour* m) { DestroyImmediate(m->sceneObject()); }},
        {"component destroyed", [](MousePointerBehaviour* m) { Destroy(m); }},
    };
    for (const Case& c : cases) {
        Restart();
        EventRecorder* button = MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
        MousePointerBehaviour* mouse = MakeMousePointer();
        // Moving in one frame and pressing in the next gives "enter" before "down". No release is
        // scripted, so the later "up" can come only from the removal.
        script_.Pointer(frame() + 1, Centre(), ScriptedInput::Entry::Action::Move);
        script_.Pointer(frame() + 2, Centre(), ScriptedInput::Entry::Action::Down);
        Steps(2);
        EXPECT_EQ(button->Take(), (Events{"enter", "down"})) << c.name;
        c.remove(mouse);
        Steps(2);
        // The held press ends without a click, and the hover ends after it.
        EXPECT_EQ(button->Take(), (Events{"up", "exit"})) << c.name;
        Steps(2);
        EXPECT_TRUE(button->Take().empty()) << c.name;
    }
}

TEST_F(PointerSourcesTest, MousePressMovedWithoutDragHandlerStillClicks) {
    EventRecorder* button = MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
    MakeMousePointer();
    script_.Pointer(frame() + 1, Centre(), ScriptedInput::Entry::Action::Down);
    // Eight pixels are past the drag threshold, but with nothing to drag the press stays a click,
    // and the cursor is still over the button.
    script_.Pointer(frame() + 3, Centre() + Vector2(8, 0), ScriptedInput::Entry::Action::Move);
    script_.Pointer(frame() + 4, Centre() + Vector2(8, 0), ScriptedInput::Entry::Action::Up);
    Steps(6);
    EXPECT_EQ(button->Take(), (Events{"down", "enter", "up", "click 1"}));
}

TEST_F(PointerSourcesTest, PressMovedPastTheThresholdDragsTheParentAndDropsInsteadOfClicking) {
    Canvas* panel = MakeWorldCanvas("Panel", 3);
    EventRecorder* handle = MakeTarget(panel, "Button");
    // The drag handler sits on the button's parent, so the drag has to be looked for up the
    // hierarchy.
    auto* drag = panel->sceneObject()->AddComponent<DragRecorder>();
    MakeMousePointer();
    script_.Pointer(frame() + 1, Centre(), ScriptedInput::Entry::Action::Down);
    // Three pixels stay under the threshold of five; the six of the next frame pass it and start
    // the drag, which sends "begin" and "drag" together.
    script_.Pointer(frame() + 3, Centre() + Vector2(3, 0), ScriptedInput::Entry::Action::Move);
    script_.Pointer(frame() + 4, Centre() + Vector2(6, 0), ScriptedInput::Entry::Action::Move);
    script_.Pointer(frame() + 5, Centre() + Vector2(6, 0), ScriptedInput::Entry::Action::Up);
    Steps(7);
    EXPECT_EQ(drag->events, (Events{"begin", "drag", "drop", "end"}));
    EXPECT_EQ(handle->Take(), (Events{"down", "enter", "up"}));  // the drag took the press
}

TEST_F(PointerSourcesTest, SettingTheMouseCameraMovesThePointerToIt) {
    MousePointerBehaviour* mouse = MakeMousePointer();
    Camera* other = SceneObject::Create("Other")->AddComponent<Camera>();
    mouse->SetCamera(other);
    // Read without a Step: the new camera reaches the pointer at once.
    EXPECT_EQ(mouse->pointer()->camera(), other);
}

// Writes its object's name to a list shared by the handlers, so that the order of calls across
// them can be seen. The list must be set before a click arrives, because InvokeClick uses it
// unchecked.
class GlobalClick : public Component, public IGlobalClickHandler {
public:
    std::vector<std::string>* calls = nullptr;
    void InvokeClick() override { calls->push_back(objectName()); }
};

TEST_F(PointerSourcesTest, ScreenTapClicksEveryRegisteredGazeHandlerInOrderAndNothingWithoutThem) {
    auto* clicks = SceneObject::Create("Clicks")->AddComponent<EventClickHandler>();
    script_.Pointer(frame() + 1, Centre());
    Steps(3);  // no handlers: nothing happens

    std::vector<std::string> calls;
    auto* a = SceneObject::Create("A")->AddComponent<GlobalClick>();
    auto* b = SceneObject::Create("B")->AddComponent<GlobalClick>();
    auto* c = SceneObject::Create("C")->AddComponent<GlobalClick>();
    for (GlobalClick* h : {a, b, c}) {
        h->calls = &calls;
        clicks->AddGazeHandler(h);
    }
    // Taking out the middle handler shows that the others keep their order.
    clicks->RemoveGazeHandler(b);
    Steps(2);
    EXPECT_TRUE(calls.empty());  // no release yet
    script_.Pointer(frame() + 1, Centre());
    Steps(3);
    // Handlers run in the order they were added, and the tap made before they were added is not
    // replayed to them.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
}

}  // namespace
}  // namespace events_test
