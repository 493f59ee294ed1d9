/*
 * Creates trackers with and without a target and checks which object they follow, where they end
 * up and what they log on creation.
 */
#include "app/experiences/TrackTransform.h"
#include "platform/engine/Camera.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class AppTrackTransformTest : public testing_support::EngineTest {};

TEST_F(AppTrackTransformTest, EmptyTargetFollowsTheMainCameraOnlyWhenAsked) {
    SceneObject* camera = SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->transform().SetPosition({1, 2, 3});
    for (bool autoAssign : {false, true}) {
        SCOPED_TRACE(autoAssign);
        SceneObject* follower = SceneObject::Create("Follower");
        auto* t = follower->AddConfigured<app::TrackTransform>([&](app::TrackTransform& t) {
            t.properties = app::TrackTransform::Position;
            t.autoAssignMainCamera = autoAssign;
        });
        Step();
        EXPECT_EQ(t->target == camera, autoAssign);
        // Without a target the follower stays where it was created, away from (1, 2, 3), so both
        // comparisons are false in the first pass and true in the second.
        EXPECT_EQ(follower->transform().position() == Vector3(1, 2, 3), autoAssign);
    }
}

TEST_F(AppTrackTransformTest, ParentingTrackerLogsWhatTracksWhatWhenCreated) {
    // Must exist before the tracker, because the message is written during creation and no frame
    // is stepped.
    LogCapture log;
    SceneObject* source = SceneObject::Create("Socket");
    SceneObject::Create("Label")->AddConfigured<app::TrackTransform>([&](app::TrackTransform& t) {
        t.target = source;
        t.parentToTransform = true;
    });
    // ReverseMode is not set by the test, so False is the tracker's own default.
    EXPECT_TRUE(log.Contains("Label Transform is tracking Socket (ReverseMode:False;ParentTransform:True)"));
}

}  // namespace
