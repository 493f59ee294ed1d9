/*
 * Checks how TouchableEventSystem turns the rays of its listed pointers into hits, and hits into
 * enter, press, click, drag, push and gaze events. Most tests steer a ScriptedPointer: they set
 * its rays and flags, run a Step, and then read the recorders on the targets and the pointer's own
 * event record. Press and Release run a Step themselves, so the line after them already sees the
 * processed frame. Take empties a recorder, so each expected list covers only what came since the
 * last Take. Restart replaces the engine and system_, so tests with several cases build their
 * scene again after it.
 */
#include "tests/VantorelEventSystem/PointerTest.h"

#include "platform/engine/ui/Selectable.h"

#include <limits>

namespace events_test {
namespace {

using Events = std::vector<std::string>;

// TEST_F names the suite after its fixture class, so the shared fixture needs a subclass here.
class TouchableEventSystemTest : public PointerTest {};

TEST_F(TouchableEventSystemTest, CreatesOneHiddenRaycastCameraCarryingThePhysicsRaycaster) {
    Camera* camera = system_->raycastCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->sceneObject()->name(), "RaycastCamera");
    EXPECT_EQ(camera->sceneObject()->parentObject(), system_->sceneObject());
    // The camera is there to cast through and stays disabled, while the raycaster on the same
    // object must be enabled to find colliders.
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(camera->stereoTargetEye, StereoTargetEye::None);
    EXPECT_EQ(system_->physicsRaycaster()->sceneObject(), camera->sceneObject());
    EXPECT_TRUE(system_->physicsRaycaster()->enabled());
    EXPECT_EQ(TouchableEventSystem::Instance(), system_);
}

TEST_F(TouchableEventSystemTest, RaycastCameraAndCanvasCamerasAreGivenBackAfterTheFrame) {
    Camera* main = SceneObject::Create("Main")->AddComponent<Camera>();
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    canvas->SetWorldCamera(main);
    MakeTarget(canvas, "Button");
    auto p = AddPointer();
    Camera* raycast = system_->raycastCamera();
    // A pose that differs from the pointer's ray, so a camera left where the cast put it would be
    // noticed.
    raycast->transform().SetPosition({1, 2, 3});
    Step();
    EXPECT_EQ(p->current()->name(), "Button");
    // The cast lends the canvas another camera; the canvas must have its own back once the frame
    // is over.
    EXPECT_EQ(canvas->worldCamera(), main);
    EXPECT_TRUE(Math::ApproxEqual(raycast->transform().position(), Vector3(1, 2, 3)));
    // The near plane is changed for the cast too, and 0.3 is the value it returns to.
    EXPECT_FLOAT_EQ(raycast->nearClipPlane, 0.3f);
}

TEST_F(TouchableEventSystemTest, SecondPointerOverAnObjectSendsAdditionalEnterAndTheFirstLeavingAdditionalExit) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* button = MakeTarget(canvas, "Button");
    auto first = AddPointer();
    auto second = AddPointer();
    // At the panel's depth of 3 this ray is 15 units up, far above the target, which ends at y =
    // 0.5.
    second->AimAt({0, 5, 1});  // nothing
    Step();
    EXPECT_EQ(button->Take(), (Events{"enter"}));
    second->AimAt(Vec3::forward);
    Step();
    EXPECT_EQ(button->Take(), (Events{"additional enter"}));
    // The number of pointers over the object decides the event, not which one came first: going
    // from 2 to 1 is an additional exit, and going from 1 to 0 is the plain exit.
    first->AimAt({0, 5, 1});
    Step();
    EXPECT_EQ(button->Take(), (Events{"additional exit"}));
    second->AimAt({0, 5, 1});
    Step();
    EXPECT_EQ(button->Take(), (Events{"exit"}));
}

TEST_F(TouchableEventSystemTest, RestingGazeGrowsByTheFrameTimeAndLeavingSendsAZeroTimeGazeThatStays) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* button = MakeTarget(canvas, "Button");
    auto p = AddPointer();
    // Each frame adds its 0.1 before the gaze is sent, so the very first gaze already carries 0.1.
    Steps(3, 0.1f);
    ASSERT_EQ(button->gazeTimes.size(), 3u);
    EXPECT_NEAR(button->gazeTimes[0], 0.1f, 1e-5f);
    EXPECT_NEAR(button->gazeTimes[1], 0.2f, 1e-5f);
    EXPECT_NEAR(button->gazeTimes[2], 0.3f, 1e-5f);
    button->gazeTimes.clear();
    button->Take();

    p->AimAt({0, 5, 1});
    // Two frames pass but only one zero gaze is sent, in the frame of leaving; after that no
    // object is left to receive any.
    Steps(2, 0.1f);
    EXPECT_EQ(button->Take(), (Events{"exit"}));
    EXPECT_EQ(button->gazeTimes, (std::vector<float>{0.f}));
    EXPECT_EQ(p->gaze().gazeTime, 0.f);
}

TEST_F(TouchableEventSystemTest, MovingBetweenSiblingsExitsWithZeroGazeAndKeepsTheAccumulatedTime) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* left = MakeTarget(canvas, "Left", {-1, 0});
    EventRecorder* right = MakeTarget(canvas, "Right", {1, 0});
    auto p = AddPointer();
    p->AimAt({-1, 0, 3});
    Steps(2, 0.1f);
    p->AimAt({1, 0, 3});
    // The left target gets a closing gaze of zero, yet the pointer's own time is kept: 0.2 from
    // the left plus this frame's 0.1 reaches the right one as 0.3. Only leaving for empty space
    // resets it.
    Step(0.1f);
    EXPECT_EQ(left->Take(), (Events{"enter", "exit"}));
    EXPECT_EQ(left->gazeTimes.back(), 0.f);
    EXPECT_EQ(right->Take(), (Events{"enter"}));
    EXPECT_NEAR(right->gazeTimes.back(), 0.3f, 1e-5f);
}

TEST_F(TouchableEventSystemTest, ClickCountReachesTwoWithinMultiClickTimeAndStartsAgainAfter) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* button = MakeTarget(canvas, "Button");
    auto p = AddPointer();
    // Takes the "enter" out of the way so that the lists below hold clicks alone.
    Step();
    button->Take();
    Press(*p, true);
    Press(*p, true);
    EXPECT_EQ(button->Take(), (Events{"down", "up", "click 1", "down", "up", "click 2"}));
    // The pause is longer than the multi-click time, so the next click counts as 1 and not 3.
    Advance(0.35f);
    Press(*p, true);
    EXPECT_EQ(button->Take(), (Events{"down", "up", "click 1"}));
}

TEST_F(TouchableEventSystemTest, ReleaseOverAnotherObjectSendsUpToThePressedOneAndNoClick) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* left = MakeTarget(canvas, "Left", {-1, 0});
    EventRecorder* right = MakeTarget(canvas, "Right", {1, 0});
    auto p = AddPointer();
    p->AimAt({-1, 0, 3});
    Press(*p);
    // The press belongs to the left target and the release falls on the right one. The left still
    // gets its "up", but a click needs both on the same object.
    p->AimAt({1, 0, 3});
    Release(*p);
    EXPECT_EQ(left->Take(), (Events{"down", "enter", "up", "exit"}));
    EXPECT_EQ(right->Take(), (Events{"enter"}));
}

TEST_F(TouchableEventSystemTest, DisablingAPressingPointerReleasesOnTheNextFrame) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* button = MakeTarget(canvas, "Button");
    auto p = AddPointer();
    Press(*p);
    EXPECT_EQ(button->Take(), (Events{"down", "enter"}));
    // The system has to process a disabled pointer once more, to end its press and hover; the
    // release brings no click.
    p->enabled = false;
    Step();
    EXPECT_EQ(button->Take(), (Events{"up", "exit"}));
    EXPECT_EQ(p->data->pointerPress(), nullptr);
    EXPECT_EQ(p->current(), nullptr);
    // The closing events are sent once and not again in later frames.
    Step();
    EXPECT_TRUE(button->Take().empty());
}

TEST_F(TouchableEventSystemTest, PointerThatTriggersNoEventsIsCastAndReleasesItsPressWithoutClick) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* button = MakeTarget(canvas, "Button");
    auto p = AddPointer();
    Press(*p);
    button->Take();
    // Casting goes on while the events stop: the held press is let go, but no "exit" follows, and
    // a new press below sends nothing although the hit is still the button.
    p->triggersEvents = false;
    Step();
    EXPECT_EQ(button->Take(), (Events{"up"}));
    Press(*p, true);
    EXPECT_TRUE(button->Take().empty());
    EXPECT_EQ(p->current(), button->sceneObject());
}

TEST_F(TouchableEventSystemTest, PressingEmptySpaceDeselectsOnlyWhenDeselectionIsAllowed) {
    for (bool allow : {true, false}) {
        Restart();
        // Set after Restart, which has replaced the event system.
        system_->allowDeselection = allow;
        Canvas* canvas = MakeWorldCanvas("Panel", 3);
        SceneObject* selectable = MakeTarget(canvas, "Button")->sceneObject();
        selectable->AddComponent<Button>();
        auto p = AddPointer();
        Press(*p, true);
        // The press has to select the button first; otherwise the null expected below would prove
        // nothing.
        ASSERT_EQ(system_->currentSelectedObject(), selectable);
        p->AimAt({0, 5, 1});
        Press(*p, true);
        EXPECT_EQ(system_->currentSelectedObject(), allow ? nullptr : selectable) << "allowDeselection " << allow;
    }
}

// An empty marker: implementing the interface is enough, with nothing to override.
class KeepsSelection : public Component, public IDontChangeSelectionHandler {};

TEST_F(TouchableEventSystemTest, PressingUnderADontChangeSelectionParentKeepsTheSelection) {
    for (bool marked : {false, true}) {
        Restart();
        Canvas* canvas = MakeWorldCanvas("Panel", 3);
        SceneObject* selected = MakeTarget(canvas, "Selected", {-1, 0})->sceneObject();
        selected->AddComponent<Button>();
        // Selectable, but one that does not select itself when pressed.
        MakeTarget(canvas, "Other", {1, 0})->sceneObject()->AddComponent<Button>()->SetInteractable(false);
        // The marker goes on the canvas, the parent of both buttons, so it has to be found by
        // searching up from the pressed one.
        if (marked) canvas->sceneObject()->AddComponent<KeepsSelection>();
        system_->SetSelectedObject(selected);
        auto p = AddPointer();
        p->AimAt({1, 0, 3});
        Press(*p, true);
        // Pressing another selectable clears the old selection. As that button does not select
        // itself, nothing is selected unless the marker prevents the clearing.
        EXPECT_EQ(system_->currentSelectedObject(), marked ? selected : nullptr) << "marked " << marked;
    }
}

TEST_F(TouchableEventSystemTest, WithoutPhysicsRaycastOnlyCanvasesAreHit) {
    // The cube stands in front of the panel and wins until physics casting is turned off; then it
    // no longer blocks the button.
    MakeCube("Cube", {0, 0, 2});
    MakeTarget(MakeWorldCanvas("Panel", 4), "Button");
    auto p = AddPointer();
    Step();
    EXPECT_EQ(p->current()->name(), "Cube");
    system_->SetPhysicsRaycast(false);
    EXPECT_FALSE(system_->physicsRaycaster()->enabled());
    Step();
    EXPECT_EQ(p->current()->name(), "Button");
}

TEST_F(TouchableEventSystemTest, PhysicsRaycastersOfOtherCamerasAreNotCastForPointers) {
    SceneObject* main = SceneObject::Create("Main");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>();
    main->AddComponent<PhysicsRaycaster>();
    MakeCube("AheadOfTheMainCamera", {0, 0, 3});
    auto p = AddPointer();
    // The pointer looks to the side, where there is nothing. A cast by the main camera's raycaster
    // would report the cube straight ahead.
    p->AimAt(Vec3::right);
    Step();
    EXPECT_EQ(p->current(), nullptr);
}

TEST_F(TouchableEventSystemTest, BestHitFollowsTheStandardOrderAcrossCanvasesAndColliders) {
    struct Case {
        float cubeDistance;
        std::string expected;
    };
    // The panel is at 4, so a cube at 2 is the nearer hit and one at 6 lies behind the button.
    for (const Case& c : {Case{2, "Cube"}, Case{6, "Button"}}) {
        Restart();
        MakeCube("Cube", {0, 0, c.cubeDistance});
        MakeTarget(MakeWorldCanvas("Panel", 4), "Button");
        auto p = AddPointer();
        Step();
        ASSERT_NE(p->current(), nullptr);
        EXPECT_EQ(p->current()->name(), c.expected) << "cube at " << c.cubeDistance;
    }
}

TEST_F(TouchableEventSystemTest, RayLengthLimitsThatRayAndTheLaterOnesOfThePointer) {
    MakeCube("Near", {0, 0, 1.5f});   // 1 unit along the first ray
    MakeCube("Far", {3.5f, 0, 0});    // 3 units along the second
    auto p = AddPointer();
    // The second ray gives no length of its own, so the first ray's 2 applies to it as well.
    p->rays = {Ray(Vec3::zero, Vec3::forward, 2, 0), Ray(Vec3::zero, Vec3::right)};
    Step();
    EXPECT_EQ(p->current()->name(), "Near");
    // Turned away from Near, the first ray hits nothing, which leaves the second ray to decide.
    p->rays[0] = Ray(Vec3::zero, Vec3::back, 2, 0);
    Step();
    EXPECT_EQ(p->current(), nullptr);  // Far lies beyond the first ray's 2 units
    // A length of its own, 4, replaces the inherited 2 and reaches Far's face at 3.
    p->rays[1] = Ray(Vec3::zero, Vec3::right, 4, 0);
    Step();
    EXPECT_EQ(p->current()->name(), "Far");
}

TEST_F(TouchableEventSystemTest, PreviousDistanceAddsToTheHitsOfALaterRay) {
    MakeCube("Cube", {0, 0, 3});
    auto p = AddPointer();
    // The near face is 2.5 along the ray, and the 10 already travelled makes the distance 12.5. A
    // length of -1 sets no limit.
    p->rays = {Ray(Vec3::zero, Vec3::forward, -1, 10)};
    Step();
    ASSERT_NE(p->current(), nullptr);
    EXPECT_NEAR(p->data->pointerCurrentRaycast.distance, 12.5f, 1e-2f);
}

TEST_F(TouchableEventSystemTest, RaysWithNonFinitePartsHitNothingAndSendNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    MakeCube("Cube", {0, 0, 3});
    EventRecorder* button = MakeTarget(MakeWorldCanvas("Panel", 2), "Button");
    auto p = AddPointer();
    // The cases put a non-finite number in the direction, the origin, the length or the previous
    // distance.
    const Ray rays[] = {Ray(Vec3::zero, {nan, 0, 1}), Ray({nan, 0, 0}, Vec3::forward), Ray(Vec3::zero, {0, inf, 1}),
                        Ray({0, 0, inf}), Ray(Vec3::zero, Vec3::forward, nan, 0), Ray(Vec3::zero, Vec3::forward, -1, inf)};
    for (const Ray& ray : rays) {
        p->rays = {ray};
        // Both flags are cleared after each frame, so they are set again for every ray; otherwise
        // only the first would be tried with a press.
        p->pressed = true;
        p->released = true;
        Step();
        EXPECT_EQ(p->current(), nullptr);
        EXPECT_TRUE(button->Take().empty());
    }
    // A finite ray works straight away, so the bad ones left nothing behind in the pointer or the
    // system.
    p->AimAt(Vec3::forward);
    Step();
    EXPECT_EQ(button->Take(), (Events{"enter"}));
}

TEST_F(TouchableEventSystemTest, LayerMaskFiltersHitsOfBothKinds) {
    MakeCube("Cube", {0, 0, 2}, 8);
    MakeTarget(MakeWorldCanvas("Panel", 4), "Button");
    auto p = AddPointer();
    // The cube is nearer but on layer 8, so it must be passed over and not block the button behind
    // it.
    p->layermask = 1u << Layers::kUI;
    Step();
    EXPECT_EQ(p->current()->name(), "Button");
    p->layermask = 1u << 8;
    Step();
    EXPECT_EQ(p->current()->name(), "Cube");
    // An empty mask matches no layer.
    p->layermask = 0;
    Step();
    EXPECT_EQ(p->current(), nullptr);
}

TEST_F(TouchableEventSystemTest, CanvasHitsLieOnTheRayAndFaceBack) {
    MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
    auto p = AddPointer();
    p->AimAt({0.3f, 0, 3});
    Step();
    const RaycastResult& hit = p->data->pointerCurrentRaycast;
    ASSERT_TRUE(hit.isValid());
    Vector3 direction = Math::Normalized({0.3f, 0, 3});
    // The ray starts at the origin, so direction times distance is the hit point. Distance runs
    // along the slanted ray, about 3.015, and is not the depth of 3.
    EXPECT_TRUE(Math::ApproxEqual(hit.worldPosition, direction * hit.distance));
    EXPECT_NEAR(hit.worldPosition.z, 3.f, 1e-2f);
    EXPECT_TRUE(Math::ApproxEqual(hit.worldNormal, Vec3::back));
    // The raycast camera looks along the ray, so the pointer's screen position is the centre
    // wherever it aims.
    EXPECT_EQ(p->data->position, Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f));
}

TEST_F(TouchableEventSystemTest, PositionOnlyRayProjectsOntoTheCanvasPlane) {
    MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
    auto p = AddPointer();
    // With a position and no direction the point goes straight onto the plane and keeps x = 0.2; a
    // line drawn from the origin through it would arrive at about 0.207.
    p->rays = {Ray(Vector3(0.2f, 0.1f, 2.9f))};
    Step();
    const RaycastResult& hit = p->data->pointerCurrentRaycast;
    ASSERT_TRUE(hit.isValid());
    EXPECT_TRUE(Math::ApproxEqual(hit.worldPosition, Vector3(0.2f, 0.1f, 3)));
}

TEST_F(TouchableEventSystemTest, DragStartsOnceThePressMovesFivePixels) {
    auto* drag = MakeTarget(MakeWorldCanvas("Panel", 3), "Handle")->sceneObject()->AddComponent<DragRecorder>();
    // The record is filled in by hand and passed directly to ProcessDrag, so no pointer or Step
    // takes part.
    PointerEventData data;
    data.pointerDrag = drag->sceneObject();
    data.pressPosition = {100, 100};
    // Offsets of 4 and 2 make about 4.47 pixels, just under the threshold.
    data.position = {104, 102};
    system_->ProcessDrag(data);
    EXPECT_FALSE(data.dragging);
    // Offsets of 3 and 4 make exactly 5 pixels, which is enough; begin and the first drag come
    // from the same call.
    data.position = {103, 104};
    system_->ProcessDrag(data);
    EXPECT_TRUE(data.dragging);
    EXPECT_EQ(drag->events, (Events{"begin", "drag"}));
}

TEST_F(TouchableEventSystemTest, RayPointersKeepToTheThresholdAndNeverDrag) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* button = MakeTarget(canvas, "Handle");
    auto* drag = button->sceneObject()->AddComponent<DragRecorder>();
    auto p = AddPointer();
    Press(*p);
    // The aim moves across the handle, but a ray pointer's screen position stays at the centre.
    // The distance in pixels is therefore zero, no drag starts and the click survives.
    p->AimAt({0.2f, 0, 3});
    Release(*p);
    EXPECT_TRUE(drag->events.empty());
    EXPECT_EQ(button->Take(), (Events{"down", "enter", "up", "click 1"}));
}

// Keeps the distance of each push event it receives; a distance of zero marks the push letting go.
class Pushable : public Component, public IPushHandler {
public:
    std::vector<float> distances;
    void OnPush(PushPointerEventData& e) override { distances.push_back(e.pushDistance); }
};

// Replaces the gaze record made by the base constructor with a push record. The unchecked cast in
// push() relies on that record staying in place.
class PushPointer : public ScriptedPointer {
public:
    PushPointer() { data = std::make_unique<PushPointerEventData>(); }
    PushPointerEventData& push() const { return static_cast<PushPointerEventData&>(*data); }
};

TEST_F(TouchableEventSystemTest, PushThroughASurfacePushesAndPressesItAndReleasesWhenWithdrawn) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    EventRecorder* button = MakeTarget(canvas, "Button");
    auto* pushable = button->sceneObject()->AddComponent<Pushable>();
    auto p = std::make_shared<PushPointer>();
    // Listed by hand, because AddPointer makes only plain scripted pointers.
    system_->pointers.push_back(p);

    p->rays = {Ray(Vector3(0, 0, 2.95f))};  // hovering 0.05 in front
    Step();
    EXPECT_TRUE(pushable->distances.empty());
    EXPECT_EQ(button->Take(), (Events{"enter"}));

    p->rays = {Ray(Vector3(0, 0, 3.02f))};  // 0.02 through
    Step();
    // No pressed flag was set: passing through the plane at z = 3 is what presses, and the depth
    // beyond it, 3.02 - 3, is the push distance.
    ASSERT_EQ(pushable->distances.size(), 1u);
    EXPECT_NEAR(pushable->distances[0], 0.02f, 1e-3f);
    EXPECT_EQ(button->Take(), (Events{"down"}));

    p->rays = {Ray(Vector3(0, 0, 2.95f))};
    Step();
    // Drawing back to the front sends a last push of zero and then releases over the same button,
    // which makes a click.
    EXPECT_EQ(pushable->distances.back(), 0.f);  // the held push let go
    EXPECT_EQ(button->Take(), (Events{"up", "click 1"}));
}

// Gives a fixed answer, false unless a test changes it.
class Validator : public Component, public IValidPointer {
public:
    bool answer = false;
    bool IsValidPointer(const Pointer&) const override { return answer; }
};

TEST_F(TouchableEventSystemTest, PointerIsValidOverHandlersOfItsValidTypesOrAsAValidatorSays) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    SceneObject* plain = SceneObject::Create("Plain", &canvas->transform());
    plain->AddComponent<Image>()->rectTransform()->SetSizeDelta({100, 100});
    auto p = AddPointer();
    EXPECT_TRUE(p->IsValid());  // no validation needed
    p->needsValidation = true;
    p->validTypes = {HandlerKindOf<IPointerClickHandler>()};
    Step();
    ASSERT_EQ(p->current(), plain);
    EXPECT_FALSE(p->IsValid());
    // No Step is needed: IsValid looks at the components of the current hit when it is called, and
    // a Button handles clicks.
    plain->AddComponent<Button>();
    EXPECT_TRUE(p->IsValid());
    // The validator's false overrules the Button, which alone would have made the pointer valid.
    plain->AddComponent<Validator>();
    EXPECT_FALSE(p->IsValid());
    p->enabled = false;
    EXPECT_FALSE(p->IsValid());
}

TEST_F(TouchableEventSystemTest, OnProcessedRunsAndTheFrameFlagsClearAfterProcessing) {
    auto p = AddPointer();
    int processed = 0;
    p->onProcessed.Add(this, [&] { ++processed; });
    Press(*p, true);
    // Press ran one frame, so the callback ran once; the flags cleared below must be set again for
    // another press.
    EXPECT_EQ(processed, 1);
    EXPECT_FALSE(p->pressed);
    EXPECT_FALSE(p->released);
}

TEST_F(TouchableEventSystemTest, SelectedObjectReceivesUpdateSelectedEveryFrame) {
    class Updated : public Component, public IUpdateSelectedHandler {
    public:
        int count = 0;
        void OnUpdateSelected(BaseEventData&) override { ++count; }
    };
    auto* updated = SceneObject::Create("Selected")->AddComponent<Updated>();
    // Selected directly, with no pointer in the scene: the update depends on the selection alone
    // and comes once a frame.
    system_->SetSelectedObject(updated->sceneObject());
    Steps(3);
    EXPECT_EQ(updated->count, 3);
}

}  // namespace
}  // namespace events_test
