#include "platform/ar.h"

#include "tests/support/EngineTest.h"

#include <opencv2/aruco.hpp>
#include <opencv2/imgproc.hpp>

using namespace engine;

namespace {

// A white 640x480 frame with cube marker `id` drawn in the middle, `side` pixels wide.
cv::Mat FrameShowingFace(int id, int side = 160) {
    cv::Mat frame(480, 640, CV_8UC3, cv::Scalar(255, 255, 255));
    cv::Mat marker;
    cv::aruco::drawMarker(cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50), id, side, marker, 1);
    cv::Mat markerBgr;
    cv::cvtColor(marker, markerBgr, cv::COLOR_GRAY2BGR);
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
    cv::Mat face = FrameShowingFace(0);
    auto pose = tracker.ProcessFrame(face.data, face.cols, face.rows);
    ASSERT_TRUE(pose);
    // A 5 cm marker 160 px wide in a 60-degree, 640 px view: about 0.17 m away, straight ahead.
    EXPECT_NEAR(pose->position.z, 0.17f + 0.03f, 0.03f);
    EXPECT_NEAR(pose->position.x, 0.f, 0.01f);
    cv::Mat blank(480, 640, CV_8UC3, cv::Scalar(255, 255, 255));
    EXPECT_FALSE(tracker.ProcessFrame(blank.data, blank.cols, blank.rows));
    cv::Mat other = FrameShowingFace(17);  // not a cube face
    EXPECT_FALSE(tracker.ProcessFrame(other.data, other.cols, other.rows));
}

TEST_F(ArTest, FoundAndLostAreRaisedOncePerChange) {
    auto simulated = std::make_unique<ar::SimulatedTracker>();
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
    EXPECT_TRUE(Math::ApproxEqual(target->transform().position(), {0, 1, 0.5f}));
    tracker->SetEnabled(false);  // the rig turns tracking off: the cube is lost
    EXPECT_FALSE(target->tracked());
    EXPECT_EQ(counts.lost, 1);
}

TEST_F(ArTest, StartFailureRaisesInitErrorAndDeviceCameraKeepsSettings) {
    ar::CameraTracker::Options options;
    options.videoFile = data_ / "missing.mp4";
    ar::UseSource(std::make_unique<ar::CameraTracker>(options));
    std::string message;
    ar::onInitError().Add(this, [&](int, const std::string& m) { message = m; });
    LogCapture capture;
    ar::Initialize();
    EXPECT_EQ(ar::initState(), ar::InitState::Failed);
    EXPECT_NE(message.find("missing.mp4"), std::string::npos);
    EXPECT_TRUE(ar::SetFocusMode(ar::FocusMode::ContinuousAuto));
    EXPECT_EQ(ar::focusMode(), ar::FocusMode::ContinuousAuto);
    ar::SetTorch(true);
    EXPECT_TRUE(ar::torch());
}

}  // namespace
