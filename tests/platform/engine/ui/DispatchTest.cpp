/*
 * Checks which object receives pointer and selection events, and in what order. EventRecorder
 * implements the handler interfaces and writes a word for each event, so a test can compare the
 * whole sequence with a list. Input is scripted by frame number and then played by Steps, while
 * Tap plays a press and release at once. Selection depends on the recorder, which selects its own
 * object when pressed.
 */
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventDispatch.h"
#include "tests/platform/engine/ui/InterfaceTest.h"

#include <algorithm>

using namespace engine;

namespace {

// Records every pointer and selection event its object receives.
class EventRecorder : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler,
                      public ISelectHandler,
                      public IDeselectHandler,
                      public IUpdateSelectedHandler {
public:
    std::vector<std::string> events;
    // Holds the count from the latest click and not a running total.
    int clickCount = 0;

    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnPointerDown(PointerEventData& e) override {
        events.push_back("down");
        // Selecting from inside the press handler puts "select" directly after "down" in the list.
        // Pressing an object that is already selected adds no second "select".
        if (EventSystem::current()) EventSystem::current()->SetSelectedObject(sceneObject(), &e);
    }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData& e) override {
        events.push_back("click");
        clickCount = e.clickCount;
    }
    void OnInitializePotentialDrag(PointerEventData&) override { events.push_back("initdrag"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begindrag"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("enddrag"); }
    void OnDrop(PointerEventData&) override { events.push_back("drop"); }
    void OnSelect(BaseEventData&) override { events.push_back("select"); }
    void OnDeselect(BaseEventData&) override { events.push_back("deselect"); }
    void OnUpdateSelected(BaseEventData&) override {
        // The selected object gets this event again and again while frames run. Collapsing a run
        // into one entry keeps idle frames from changing the expected lists.
        if (events.empty() || events.back() != "updateselected") events.push_back("updateselected");
    }
};

class InterfaceDispatchTest : public testing_support::InterfaceTest {
protected:
    using Action = ScriptedInput::Entry::Action;
    Canvas* canvas_ = nullptr;
    void SetUp() override {
        InterfaceTest::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }
};

TEST_F(InterfaceDispatchTest, ClickGoesToTheNearestClickHandlerUpTheHierarchy) {
    Image* outer = MakeImage(canvas_->sceneObject(), "Outer", {0, 0}, {300, 300});
    auto* button = outer->sceneObject()->AddComponent<Button>();
    Image* middle = MakeImage(outer->sceneObject(), "Middle", {0, 0});
    auto* nearer = middle->sceneObject()->AddComponent<Button>();
    // The leaf has no click handler of its own, so a click on it has to look for one among its
    // parents.
    Image* leaf = MakeImage(middle->sceneObject(), "Leaf", {0, 0}, {50, 50});
    int outerClicks = 0, nearerClicks = 0;
    button->onClick.Add(this, [&] { ++outerClicks; });
    nearer->onClick.Add(this, [&] { ++nearerClicks; });

    Tap(Centre());
    // The search stops at the first handler it finds, so Outer's button isn't told about the
    // click.
    EXPECT_EQ(nearerClicks, 1);
    EXPECT_EQ(outerClicks, 0);
    EXPECT_EQ(EventDispatch::GetEventHandler<IPointerClickHandler>(leaf->sceneObject()), middle->sceneObject());

    // Outer reaches 150 from the centre in each direction, so an offset of 120 is still inside it.
    Tap(Centre() + Vector2(120, 120));  // on Outer only
    EXPECT_EQ(outerClicks, 1);
    EXPECT_EQ(nearerClicks, 1);
}

TEST_F(InterfaceDispatchTest, PressReleaseAndClickFollowThePointer) {
    Image* target = MakeImage(canvas_->sceneObject(), "Target", {0, 0});
    auto* rec = target->sceneObject()->AddComponent<EventRecorder>();
    Image* other = MakeImage(canvas_->sceneObject(), "Other", {300, 0});
    auto* otherRec = other->sceneObject()->AddComponent<EventRecorder>();

    // These are absolute frame numbers, so the script must be written before any frame has run.
    // The second part goes on from frame 4 because Steps(3) has played the first three.
    script_.Pointer(1, Centre(), Action::Move);
    script_.Pointer(2, Centre(), Action::Down);
    script_.Pointer(3, Centre(), Action::Up);
    Steps(3);
    // Frame 1 gives "enter", and frame 2 gives "down", "select" and "initdrag". Frame 3 updates
    // the selected object before it handles the release, so "updateselected" comes ahead of "up"
    // and "click".
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "select", "initdrag", "updateselected", "up",
                                                     "click"}));
    // The target stays selected after this, which is why the next list begins with
    // "updateselected" and has no "select".
    rec->events.clear();

    // Released over another object: up to the pressed one, drop on the other, no click.
    script_.Pointer(4, Centre(), Action::Down);
    script_.Pointer(5, Centre() + Vector2(300, 0), Action::Move);
    script_.Pointer(6, Centre() + Vector2(300, 0), Action::Up);
    Steps(3);
    // The three runs beginning with "updateselected" are frames 4, 5 and 6. The move in frame 5
    // leaves the target and starts the drag, and the drag events still go to the pressed object
    // although the pointer is over the other one.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"updateselected", "down", "initdrag", "updateselected", "exit",
                                                     "begindrag", "drag", "updateselected", "up", "enddrag"}));
    // The other object was never pressed, so it gets no "up", and it isn't selected either.
    EXPECT_EQ(otherRec->events, (std::vector<std::string>{"enter", "drop"}));
}

TEST_F(InterfaceDispatchTest, QuickSecondPressCountsAsDoubleClick) {
    Image* target = MakeImage(canvas_->sceneObject(), "Target", {0, 0});
    auto* rec = target->sceneObject()->AddComponent<EventRecorder>();
    Tap(Centre());
    // No time is advanced between the two taps, so they count as one series and the second click
    // reports 2.
    Tap(Centre());
    EXPECT_EQ(rec->clickCount, 2);
    // The pause is long enough to end the series, so the count starts again at 1.
    Advance(0.5f);
    Tap(Centre());
    EXPECT_EQ(rec->clickCount, 1);
}

TEST_F(InterfaceDispatchTest, PressOnEmptySpaceDeselects) {
    Image* target = MakeImage(canvas_->sceneObject(), "Target", {0, 0});
    auto* rec = target->sceneObject()->AddComponent<EventRecorder>();
    // The recorder's press handler makes this selection. Without the recorder, the image alone has
    // no code here that would select it.
    Tap(Centre());
    EXPECT_EQ(system_->currentSelectedObject(), target->sceneObject());
    // This point is near the screen's corner, away from the target at the centre.
    Tap({5, 5});
    EXPECT_EQ(system_->currentSelectedObject(), nullptr);
    // The list is searched and not compared as a whole, since the order of the other events
    // doesn't matter here.
    EXPECT_NE(std::find(rec->events.begin(), rec->events.end(), "deselect"), rec->events.end());
}

}  // namespace
