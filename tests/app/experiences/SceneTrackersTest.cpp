/*
 * Builds small scenes, lets tracking and turning components run for some frames, and compares the
 * transforms, text and line points they leave behind with values worked out by hand. The fixture
 * places one camera at (0, 3, -10) before each test, which gives the trackers a known viewpoint. A
 * component is configured with its references while it is being added, then the engine is stepped
 * and the result is read. The assigner test differs: it calls the handler itself and steps no
 * frame.
 */
#include "app/core/LevelPairing.h"
#include "app/experiences/LineTracker.h"
#include "app/experiences/LookAtComponents.h"
#include "app/experiences/Rotators.h"
#include "app/experiences/ScreenReadouts.h"
#include "app/experiences/TrackTransformAssigner.h"
#include "platform/engine/Camera.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class SceneTrackersTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cameraObject_ = SceneObject::Create("MainCam");
        // LookAtCamera, LookAtTransform and the screen follower are given no camera in the tests
        // below, yet their expected results are those for this object.
        cameraObject_->SetTag("MainCamera");
        camera_ = cameraObject_->AddComponent<Camera>();
        cameraObject_->transform().SetPosition({0, 3, -10});
    }
    SceneObject* cameraObject_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(SceneTrackersTest, LookAtCameraTurnsItsFrontToTheCamera) {
    for (bool rotateAround : {true, false}) {
        SCOPED_TRACE(rotateAround);
        SceneObject* sign = SceneObject::Create("Sign");
        sign->AddConfigured<app::LookAtCamera>([&](app::LookAtCamera& l) { l.rotateAround = rotateAround; });
        Step(0.05f);
        const Vector3 toCamera = Math::Normalized(cameraObject_->transform().position() - sign->transform().position());
        // With rotateAround the sign's forward axis points away from the camera, otherwise
        // straight at it. From the origin, toCamera is about (0, 0.287, -0.958), so the two cases
        // are opposite directions and cannot pass for each other.
        const Vector3 expected = rotateAround ? -toCamera : toCamera;
        EXPECT_LT(Math::Angle(sign->transform().forward(), expected), 0.1f);
        // Removed at once, so the second pass starts without the first sign.
        DestroyImmediate(sign);
    }
}

TEST_F(SceneTrackersTest, LookAtCameraYonlyTurnsAboutTheVerticalOnly) {
    SceneObject* label = SceneObject::Create("Label");
    label->AddConfigured<app::LookAtCameraYonly>([&](app::LookAtCameraYonly& l) { l.cameraToLookAt = camera_; });
    Step();
    // Looking fully away from a camera 3 units up would give a forward y of about -0.287. Zero
    // shows that the height difference plays no part in the turn.
    EXPECT_NEAR(label->transform().forward().y, 0.f, 1e-5f) << "the camera above does not tilt it";
    EXPECT_LT(Math::Angle(label->transform().forward(), Vec3::forward), 0.1f) << "its back to the camera behind";
}

TEST_F(SceneTrackersTest, LookAtTransformTakesTheMainCameraWhenNoTargetIsSet) {
    SceneObject* eye = SceneObject::Create("Eye");
    // Raised to the camera's height, so the way to the camera is exactly backwards with no tilt to
    // allow for.
    eye->transform().SetPosition({0, 3, 0});
    auto* look = eye->AddComponent<app::LookAtTransform>();
    Step(0.05f);
    // The camera found is stored in the target field itself, where other code can read it.
    EXPECT_EQ(look->target, cameraObject_);
    EXPECT_LT(Math::Angle(eye->transform().forward(), Vec3::back), 0.1f);
}

TEST_F(SceneTrackersTest, RotatorsTurnByTheirSpeedPerSecondUntilStopped) {
    SceneObject* fan = SceneObject::Create("Fan");
    auto* rotate = fan->AddConfigured<app::AutoRotate>([](app::AutoRotate& r) { r.speed = {0, 45, 0}; });
    SceneObject* wheel = SceneObject::Create("Wheel");
    wheel->AddConfigured<app::GO_Rotater>([](app::GO_Rotater& r) { r.m_RotationSpeed = 90; });
    // At 0.02 s a frame the fan turns 0.9 degrees and the wheel 1.8, so the half-degree tolerance
    // below notices a single missed or extra frame.
    Advance(1.f, 0.02f);
    EXPECT_NEAR(fan->transform().eulerAngles().y, 45.f, 0.5f);
    EXPECT_NEAR(wheel->transform().eulerAngles().y, 90.f, 0.5f);
    rotate->Stop();
    Advance(1.f, 0.02f);
    // A fan still running would have reached 90 by now.
    EXPECT_NEAR(fan->transform().eulerAngles().y, 45.f, 0.5f);
}

TEST_F(SceneTrackersTest, PinsHoldTheirLocalPositionAndStartingRotation) {
    SceneObject* prop = SceneObject::Create("Prop");
    prop->AddConfigured<app::GO_TransformOffset>([](app::GO_TransformOffset& o) { o.m_PositionOffset = {1, 2, 3}; });
    prop->AddConfigured<app::SetRotationOnStart>([](app::SetRotationOnStart& s) { s.startingRotation = {0, 30, 0}; });
    Step();
    EXPECT_EQ(prop->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(prop->transform().localEulerAngles().y, 30.f, 1e-3f);
    // Moving the object after the first frame tells a pin that is applied again from one applied
    // once. Only the position is disturbed, so the rotation is checked for its starting value
    // alone.
    prop->transform().SetLocalPosition({9, 9, 9});
    Step();
    EXPECT_EQ(prop->transform().localPosition(), Vector3(1, 2, 3));
}

TEST_F(SceneTrackersTest, LabelLineJoinsThePointToItsLabelAsTheyMove) {
    SceneObject* fin = SceneObject::Create("Fin");
    SceneObject* label = SceneObject::Create("FinLabel");
    label->transform().SetPosition({0, 1, 0});
    auto* tracker = SceneObject::Create("Line")->AddConfigured<app::LineTracker>([&](app::LineTracker& l) {
        l.pointOfInterest = fin;
        l.displayLabel = label;
        l.lineWidth = 0.02f;
    });
    Step();
    // The test never supplies a line, so the tracker must have one by the end of its first frame;
    // the checks below would dereference null otherwise.
    ASSERT_TRUE(tracker->lineDisplay);
    EXPECT_FLOAT_EQ(tracker->lineDisplay->startWidth, 0.02f);
    fin->transform().SetPosition({2, 0, 0});
    Step();
    // Point 0 belongs to the point of interest and point 1 to the label.
    EXPECT_EQ(tracker->lineDisplay->GetPosition(0), Vector3(2, 0, 0));
    EXPECT_EQ(tracker->lineDisplay->GetPosition(1), Vector3(0, 1, 0));
    Destroy(label);
    Steps(2);  // a label gone leaves the line where it was
    EXPECT_EQ(tracker->lineDisplay->GetPosition(1), Vector3(0, 1, 0));
}

TEST_F(SceneTrackersTest, RotationReadoutShowsOneDecimalInParentheses) {
    SceneObject* observed = SceneObject::Create("Observed");
    observed->transform().SetLocalEulerAngles({10, 20.25f, 0});
    SceneObject* readout = SceneObject::Create("Readout");
    // The observer gets no reference to this component; it has to find the text on its own object.
    auto* text = readout->AddComponent<Text>();
    readout->AddConfigured<app::RotationObserver>([&](app::RotationObserver& r) { r.transformToObserve = observed; });
    Step();
    // 20.25 lies halfway between two one-decimal values, and the expected text takes the lower
    // one.
    EXPECT_EQ(text->text, "(10.0, 20.2, 0.0)");
}

TEST_F(SceneTrackersTest, ScreenFollowerPlacesTheBarOverTheObject) {
    SceneObject* canvas = SceneObject::Create("Canvas");
    auto* canvasRect = canvas->AddComponent<InterfaceRect>();
    canvasRect->SetSizeDelta({1280, 720});
    auto* bar = SceneObject::Create("Bar", &canvas->transform())->AddComponent<InterfaceRect>();
    SceneObject* fish = SceneObject::Create("Fish");
    fish->transform().SetPosition({0, 3, 0});  // straight ahead of the camera
    SceneObject::Create("Follower")->AddConfigured<app::PlaceUIElementsAtWorldPosition>([&](auto& p) {
        p.canvasRectT = canvasRect;
        p.healthBar = bar;
        p.objectToFollow = fish;
    });
    Step();
    const Vector3 screen = camera_->WorldToScreenPoint(fish->transform().position());
    // Screen points count from a corner, the bar's position from the canvas centre, so half of
    // 1280 x 720 is subtracted: a screen x of 640 becomes 0.
    EXPECT_TRUE(Math::ApproxEqual(bar->anchoredPosition(), Vector2(screen.x - 640, screen.y - 360)));
}

TEST_F(SceneTrackersTest, AssignerPointsTheTrackerAtTheFirstTransformFoundOnPairingLoaded) {
    SceneObject::Create("HeadSocket");
    SceneObject* follower = SceneObject::Create("Follower");
    auto* tracker = follower->AddComponent<app::TrackTransform>();
    auto* assigner = follower->AddConfigured<app::TrackTransformAssigner>([](app::TrackTransformAssigner& a) {
        a.nameMatch = {"HeadSocket"};
        a.exactNameMatch = true;
    });
    // Adding the assigner must leave the tracker alone; the search belongs to the handler called
    // next.
    EXPECT_FALSE(tracker->target);
    assigner->OnPairingLoaded(app::LevelPairing{});
    ASSERT_TRUE(tracker->target);
    EXPECT_EQ(tracker->target->name(), "HeadSocket");
}

}  // namespace
