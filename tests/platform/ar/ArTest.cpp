/*
 * Tests cube tracking at two levels. The first tests hand drawn frames to CameraTracker and
 * compare the pose it returns with the one used to draw them; the later ones install a source, let
 * ArTracker poll it and look at where CubeTarget ends up and which events are raised. Poses are
 * relative to the camera: x to the right, y up and z straight ahead. For the component tests the
 * order is UseSource(), scene objects, Initialize(), then some steps before anything is checked.
 */
#include "platform/ar.h"

#include "tests/support/EngineTest.h"
#include "tools/cube-sheet/CubeView.h"

#include <opencv2/aruco.hpp>
#include <opencv2/imgproc.hpp>

using namespace engine;

namespace {

// A camera at `position` looking at the origin, its image's up towards `up`.
cube_sheet::PinholeCamera CameraLookingAtCube(const Vector3& position, const Vector3& up) {
    // The view direction is -position, so position must not be zero and up must not be parallel to
    // it. That is why views from straight above or below pass Vec3::back.
    cube_sheet::PinholeCamera camera;
    camera.pose = {position, Math::LookRotation(-position, up)};
    return camera;
}

// What the tracker sees: the printed cube at `cube`, filmed by `camera`.
std::optional<ar::CubePose> TrackCube(const cube_sheet::Placement& cube, const cube_sheet::PinholeCamera& camera) {
    // The same options go to the sheet and to the view, so both agree on where the faces lie on
    // the sheet.
    cube_sheet::SheetOptions sheetOptions;
    sheetOptions.dotsPerInch = 100;
    const cv::Mat frame = cube_sheet::DrawCubeView(sheetOptions, cube_sheet::DrawCubeSheet(sheetOptions), cube, camera);
    // A new tracker per call, so no result can lean on an earlier view.
    ar::CameraTracker tracker({});
    return tracker.ProcessFrame(frame.data, frame.cols, frame.rows);
}

// The cube's up and forward as the camera sees them.
Vector3 UpOf(const ar::CubePose& pose) { return pose.rotation * Vec3::up; }
Vector3 ForwardOf(const ar::CubePose& pose) { return pose.rotation * Vec3::forward; }

// A white 640x480 frame with cube marker `id` drawn in the middle, `side` pixels wide.
cv::Mat FrameShowingFace(int id, int side = 160) {
    // ArUco markers have a black border and are found by its contrast, so the surroundings must be
    // light.
    cv::Mat frame(480, 640, CV_8UC3, cv::Scalar(255, 255, 255));
    cv::Mat marker;
    cv::aruco::drawMarker(cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50), id, side, marker, 1);
    cv::Mat markerBgr;
    // The marker is drawn in one channel. It needs the frame's three, or copyTo() would allocate a
    // new image instead of writing into the region.
    cv::cvtColor(marker, markerBgr, cv::COLOR_GRAY2BGR);
    // Centred on (320, 240): a side of 160 covers x from 240 to 399 and y from 160 to 319.
    markerBgr.copyTo(frame(cv::Rect(320 - side / 2, 240 - side / 2, side, side)));
    return frame;
}

class ArTest : public testing_support::EngineTest {
protected:
    struct Counts {
        int found = 0, lost = 0;
    };
    // Lives as long as the engine: teardown reports the last loss too.
    Counts counts;
    // Puts target and handler on the same object and counts its events. The counts add up over all
    // targets a test makes.
    ar::CubeTarget* MakeTarget() {
        SceneObject* o = SceneObject::Create("Cube");
        auto* target = o->AddComponent<ar::CubeTarget>();
        auto* handler = o->AddComponent<ar::TrackableEventHandler>();
        handler->onTargetFound.Add(&counts, [this] { ++counts.found; });
        handler->onTargetLost.Add(&counts, [this] { ++counts.lost; });
        return target;
    }
};

TEST_F(ArTest, ArucoTrackerFindsCubeFaceAndLosesItOnBlankFrame) {
    ar::CameraTracker::Options options;
    ar::CameraTracker tracker(options);
    // The focal length is 320 / tan(30) = 554 px, so 0.05 m seen as 160 px is 0.05 * 554 / 160 =
    // 0.173 m away. The expected z adds 0.03 because the pose gives the cube's centre, which lies
    // behind the face.
    cv::Mat face = FrameShowingFace(0);
    auto pose = tracker.ProcessFrame(face.data, face.cols, face.rows);
    ASSERT_TRUE(pose);
    // A 5 cm marker 160 px wide in a 60-degree, 640 px view: about 0.17 m away, straight ahead.
    EXPECT_NEAR(pose->position.z, 0.17f + 0.03f, 0.03f);
    EXPECT_NEAR(pose->position.x, 0.f, 0.01f);
    cv::Mat blank(480, 640, CV_8UC3, cv::Scalar(255, 255, 255));
    // The same tracker has just seen the cube, so this also shows that the old pose is not handed
    // out again.
    EXPECT_FALSE(tracker.ProcessFrame(blank.data, blank.cols, blank.rows));
    // A valid marker of the same dictionary, so it has to be turned down by its id and not for
    // being unreadable.
    cv::Mat other = FrameShowingFace(17);  // not a cube face
    EXPECT_FALSE(tracker.ProcessFrame(other.data, other.cols, other.rows));
}

TEST_F(ArTest, FrontFaceHeadOnShowsTheCubeUprightFacingTheCamera) {
    // The camera stands on the cube's +z side and looks along -z, so the cube's forward points
    // back at it.
    auto pose = TrackCube({}, CameraLookingAtCube({0, 0, 0.3f}, Vec3::up));
    ASSERT_TRUE(pose);
    EXPECT_LT(Math::Angle(UpOf(*pose), Vec3::up), 3.f);
    EXPECT_LT(Math::Angle(ForwardOf(*pose), Vec3::back), 3.f);  // the front looks at the camera
}

TEST_F(ArTest, TopFaceFromAboveHasTheCubeFacingDownTheImage) {
    // Standing in front of the cube and looking down on it: the image's top is away from us.
    auto pose = TrackCube({}, CameraLookingAtCube({0, 0.3f, 0}, Vec3::back));
    ASSERT_TRUE(pose);
    // The image's up is world -z here, so the cube's forward, +z, runs down the image, and its up,
    // towards the camera, becomes back.
    EXPECT_LT(Math::Angle(ForwardOf(*pose), Vec3::down), 3.f);
    EXPECT_LT(Math::Angle(UpOf(*pose), Vec3::back), 3.f);  // the top looks at the camera
}

TEST_F(ArTest, FullPoseMatchesTheCubeSeenFromEverySide) {
    // The camera's place and roll, and the cube's own rotation; the cube itself stays at the
    // origin.
    struct View {
        const char* name;
        Vector3 camera;
        Vector3 imageUp;
        Quaternion cube;
    };
    const Quaternion upright = QuatIdentity();
    // Right and left are those of a viewer facing the front. That viewer looks along -z, so their
    // right is -x. The later rows show several faces at once, a rolled camera or a turned cube.
    const View views[] = {
        {"front", {0, 0, 0.3f}, Vec3::up, upright},
        {"right", {-0.3f, 0, 0}, Vec3::up, upright},
        {"back", {0, 0, -0.3f}, Vec3::up, upright},
        {"left", {0.3f, 0, 0}, Vec3::up, upright},
        {"top", {0, 0.3f, 0}, Vec3::back, upright},
        {"bottom", {0, -0.3f, 0}, Vec3::back, upright},
        {"front, right and top", {-0.17f, 0.17f, 0.22f}, Vec3::up, upright},
        {"back, left and top, camera rolled", {0.2f, 0.15f, -0.2f}, Vector3(0.4f, 1, 0), upright},
        {"turned cube", {0.05f, 0.12f, 0.28f}, Vec3::up, Math::Euler(10, 40, -5)},
        {"cube on its side", {0, 0.1f, 0.3f}, Vec3::up, Math::Euler(0, 0, 90)},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        const cube_sheet::PinholeCamera camera = CameraLookingAtCube(v.camera, v.imageUp);
        auto pose = TrackCube({{0, 0, 0}, v.cube}, camera);
        ASSERT_TRUE(pose);
        // World to camera space: undo the camera's rotation after applying the cube's. Up and
        // forward together fix the whole rotation, so checking these two axes is enough.
        const Quaternion seen = glm::inverse(camera.pose.rotation) * v.cube;
        EXPECT_LT(Math::Angle(UpOf(*pose), seen * Vec3::up), 3.f);
        EXPECT_LT(Math::Angle(ForwardOf(*pose), seen * Vec3::forward), 3.f);
        // The cube's centre is the origin, so from the camera it lies at -position, turned into
        // camera space. For the front view (0, 0, -0.3) turns into (0, 0, 0.3), straight ahead.
        const Vector3 centre = glm::inverse(camera.pose.rotation) * -camera.pose.position;
        EXPECT_LT(glm::length(pose->position - centre), 0.015f);
    }
}

TEST_F(ArTest, SimulatedFloatIsTheFrontFaceSeenHeadOnHalfAMetreAhead) {
    // value() throws if there is no pose, so the tracker has to start as found.
    const ar::CubePose simulated = ar::SimulatedTracker(true).Poll().value();
    EXPECT_NEAR(glm::length(simulated.rotation), 1.f, 1e-6f);
    auto seen = TrackCube({}, CameraLookingAtCube({0, 0, 0.3f}, Vec3::up));
    ASSERT_TRUE(seen);
    // Only the rotations are compared: the filmed cube is 0.3 m from its camera, the simulated one
    // 0.5 m.
    EXPECT_LT(Math::Angle(simulated.rotation, seen->rotation), 3.f);
    EXPECT_TRUE(Math::ApproxEqual(simulated.position, {0, 0, 0.5f}));
    EXPECT_LT(Math::Angle(UpOf(simulated), Vec3::up), 0.01f);
}

TEST_F(ArTest, FoundAndLostAreRaisedOncePerChange) {
    auto simulated = std::make_unique<ar::SimulatedTracker>();
    // The pointer is taken before the move gives ownership away, and is good only while this
    // source stays installed.
    ar::SimulatedTracker* sim = simulated.get();
    ar::UseSource(std::move(simulated));
    MakeTarget();
    SceneObject::Create("Tracker")->AddComponent<ar::ArTracker>();
    ar::Initialize();
    Steps(3);
    EXPECT_TRUE(ar::isInitialized());
    sim->SetFound(true);
    Steps(3);
    sim->SetFound(false);
    Steps(3);
    sim->SetFound(true);
    Step();
    // Found, lost, found again: two and one, although the states before the last were held for
    // three steps each.
    EXPECT_EQ(counts.found, 2);
    EXPECT_EQ(counts.lost, 1);
}

TEST_F(ArTest, TargetSitsWhereTheCubeIsSeenFromTheCamera) {
    ar::UseSource(std::make_unique<ar::SimulatedTracker>(true));
    ar::CubeTarget* target = MakeTarget();
    SceneObject* camObject = SceneObject::Create("ARCamera");
    camObject->transform().SetPosition({0, 1, 0});
    auto* tracker = SceneObject::Create("Tracker")->AddConfigured<ar::ArTracker>(
        [&](ar::ArTracker& t) { t.arCamera = camObject->AddComponent<Camera>(); });
    ar::Initialize();
    Steps(2);
    EXPECT_TRUE(target->tracked());
    // The camera is at (0, 1, 0) without rotation, so a cube 0.5 ahead of it stands at (0, 1,
    // 0.5).
    EXPECT_TRUE(Math::ApproxEqual(target->transform().position(), {0, 1, 0.5f}));
    tracker->SetEnabled(false);  // the rig turns tracking off: the cube is lost
    // No step in between: disabling the tracker must itself report the loss.
    EXPECT_FALSE(target->tracked());
    EXPECT_EQ(counts.lost, 1);
}

TEST_F(ArTest, SimulatedCubeStaysWhereItWasFirstSeenAsTheCameraTurnsAndMoves) {
    auto simulated = std::make_unique<ar::SimulatedTracker>(true);
    ar::SimulatedTracker* sim = simulated.get();
    ar::UseSource(std::move(simulated));
    ar::CubeTarget* target = MakeTarget();
    SceneObject* camObject = SceneObject::Create("ARCamera");
    camObject->transform().SetPosition({0, 1, 0});
    SceneObject::Create("Tracker")->AddConfigured<ar::ArTracker>(
        [&](ar::ArTracker& t) { t.arCamera = camObject->AddComponent<Camera>(); });
    ar::Initialize();
    Steps(2);
    // The first sighting fixes the cube's place in the world, and all later ones are measured
    // against it.
    const Vector3 firstPosition = target->transform().position();
    const Quaternion firstRotation = target->transform().rotation();
    EXPECT_TRUE(Math::ApproxEqual(firstPosition, {0, 1, 0.5f}));
    struct Move {
        Vector3 position, euler;
        bool seen;
    };
    const Move moves[] = {
        {{0, 1, 0}, {0, 90, 0}, true},    // turned to the side
        {{0, 1, 0}, {-30, 200, 0}, true},  // up and round
        {{0.3f, 1.2f, -0.4f}, {10, -45, 5}, true},
        {{0, 1, 0}, {0, 30, 0}, false},  // lost and found again away from the first look
        {{0, 1, 0}, {0, 30, 0}, true},
    };
    // The simulated pose has to change against the camera's movement for the cube to stay put.
    // After the loss the camera looks 30 degrees to the side, so a cube placed ahead of the
    // current view would land at (0.25, 1, 0.433) and fail.
    for (const Move& m : moves) {
        camObject->transform().SetPositionAndRotation(m.position, Math::Euler(m.euler.x, m.euler.y, m.euler.z));
        sim->SetFound(m.seen);
        Step();
        EXPECT_EQ(target->tracked(), m.seen);
        // While the cube is lost its transform is not checked, only that it counts as untracked.
        if (!m.seen) continue;
        EXPECT_LT(glm::length(target->transform().position() - firstPosition), 1e-4f) << m.euler.y;
        EXPECT_LT(Math::Angle(target->transform().rotation(), firstRotation), 0.05f) << m.euler.y;
    }
}

// A camera that films on its own: it sees the cube half a metre straight ahead.
class CubeAheadSource : public ar::TrackerSource {
public:
    bool Start(std::string&) override { return true; }
    // The pose stays the same however the scene camera turns. The half turn about y makes the
    // cube's front face the camera.
    std::optional<ar::CubePose> Poll() override { return ar::CubePose{{0, 0, 0.5f}, Math::Euler(0, 180, 0)}; }
};

TEST_F(ArTest, AFilmedCubeStaysBeforeTheMountWhileTheAttitudeTurnsTheViewAndFollowsACameraWithoutOne) {
    struct Case {
        bool mounted;
        Vector3 expected;  // the cube's position with the view turned 30 degrees to the right
    };
    // With a mount the pose is applied from (0, 1, 0) without the turn, giving (0, 1, 0.5).
    // Without one it follows the camera's 30 degrees: x = 0.5 * sin(30) = 0.25 and z = 0.5 *
    // cos(30) = 0.433.
    const Case cases[] = {{true, {0, 1, 0.5f}}, {false, {0.25f, 1, 0.4330127f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mounted);
        ar::UseSource(std::make_unique<CubeAheadSource>());
        ar::CubeTarget* target = MakeTarget();
        SceneObject* mount = SceneObject::Create("Rig");
        mount->transform().SetPosition({0, 1, 0});
        SceneObject* pivot = SceneObject::Create("Pivot", &mount->transform());
        // The pivot sits between mount and camera, so the turn reaches the camera and leaves the
        // mount as it was.
        pivot->transform().SetLocalRotation(Math::Euler(0, 30, 0));  // the device's attitude
        SceneObject* camObject = SceneObject::Create("ARCamera", &pivot->transform());
        SceneObject::Create("Tracker")->AddConfigured<ar::ArTracker>([&](ar::ArTracker& t) {
            t.arCamera = camObject->AddComponent<Camera>();
            if (c.mounted) t.filmingMount = mount;
        });
        ar::Initialize();
        Steps(2);
        EXPECT_TRUE(target->tracked());
        EXPECT_TRUE(Math::ApproxEqual(target->transform().position(), c.expected)) << target->transform().position().x;
        // The next case needs a fresh engine, without this one's tracker and target; the object
        // pointers above must not be used after this.
        RestartEngine();
    }
}

TEST_F(ArTest, StartFailureRaisesInitErrorAndDeviceCameraKeepsSettings) {
    ar::CameraTracker::Options options;
    options.videoFile = data_ / "missing.mp4";
    ar::UseSource(std::make_unique<ar::CameraTracker>(options));
    std::string message;
    // Added before Initialize(), because the failure is expected by the time that call returns,
    // without a step.
    ar::onInitError().Add(this, [&](int, const std::string& m) { message = m; });
    LogCapture capture;
    ar::Initialize();
    EXPECT_EQ(ar::initState(), ar::InitState::Failed);
    EXPECT_NE(message.find("missing.mp4"), std::string::npos);
    // The start has failed, yet focus mode and torch still accept a value and give it back.
    EXPECT_TRUE(ar::SetFocusMode(ar::FocusMode::ContinuousAuto));
    EXPECT_EQ(ar::focusMode(), ar::FocusMode::ContinuousAuto);
    ar::SetTorch(true);
    EXPECT_TRUE(ar::torch());
}

}  // namespace
