/*
 * Checks the stereo viewer layer: choosing a device profile by name, turning cameras with the
 * head, and placing the two eye views. The tests script a head attitude, step the engine once so
 * it is read, then raise the pre-render event by hand in place of a rendered frame.
 */
#include "platform/vr.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class StereoDeviceTest : public testing_support::EngineTest {
protected:
    Camera* MakeCamera(const char* name) { return SceneObject::Create(name)->AddComponent<Camera>(); }
};

TEST_F(StereoDeviceTest, LoadsKnownViewerInAnyCaseAndFallsBackToDefaultForUnknown) {
    EXPECT_TRUE(vr::LoadDevice("Fold-Out VIEWER"));
    EXPECT_FLOAT_EQ(vr::profile().fieldOfView, 95.f);
    EXPECT_EQ(vr::loadedDeviceName(), "fold-out viewer");
    LogCapture capture;
    EXPECT_FALSE(vr::LoadDevice("nonesuch"));
    EXPECT_EQ(vr::profile().name, "Default");
    EXPECT_EQ(vr::loadedDeviceName(), "Default");  // the profile in use, not the name asked for
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "nonesuch"));
}

TEST_F(StereoDeviceTest, HeadTrackedCameraFollowsCentreEyeOnlyInStereo) {
    script_.Attitude(1, {0, 90, 0});
    Step();
    Camera* tracked = MakeCamera("tracked");
    Camera* fixed = MakeCamera("fixed");
    vr::SetAutoHeadTracking(*fixed, false);

    Camera::onPreRender().Invoke(tracked);
    EXPECT_TRUE(Math::ApproxEqual(tracked->transform().localRotation(), QuatIdentity()));  // stereo off

    vr::SetStereoEnabled(true);
    Camera::onPreRender().Invoke(tracked);
    Camera::onPreRender().Invoke(fixed);
    // A yaw of 90 degrees carries forward onto right, so this checks the direction of the turn as
    // well as its size.
    EXPECT_TRUE(Math::ApproxEqual(tracked->transform().forward(), Vec3::right));
    EXPECT_TRUE(Math::ApproxEqual(fixed->transform().localRotation(), QuatIdentity()));
    EXPECT_FALSE(vr::autoHeadTracking(*fixed));
}

TEST_F(StereoDeviceTest, CentreEyeIsInvalidWhileUnavailable) {
    EXPECT_TRUE(vr::GetCenterEye().valid);
    vr::SetCenterEyeAvailable(false);
    EXPECT_FALSE(vr::GetCenterEye().valid);
}

TEST_F(StereoDeviceTest, EyeViewsSitHalfALensSeparationEachSideInTheirHalves) {
    // The separation expected below belongs to this profile, so it is loaded by name first.
    vr::LoadDevice("Default");
    Camera* cam = MakeCamera("cam");
    vr::EyeView left = vr::ComputeEyeView(*cam, vr::Eye::Left);
    vr::EyeView right = vr::ComputeEyeView(*cam, vr::Eye::Right);
    // The inverse of a view matrix maps eye space back to the world, and GLM indexes by column, so
    // column 3 is the eye's position.
    Vector3 leftEye = Vector3(glm::inverse(left.view)[3]);
    Vector3 rightEye = Vector3(glm::inverse(right.view)[3]);
    EXPECT_NEAR(rightEye.x - leftEye.x, 0.064f, 1e-5f);
    EXPECT_EQ(left.viewport, Rect(0, 0, 0.5f, 1));
    EXPECT_EQ(right.viewport, Rect(0.5f, 0, 0.5f, 1));
}

}  // namespace
