/*
 * Checks the camera rig, which switches between a normal and an AR camera, turns tracking on and
 * off and reacts to the phone and goggles modes, and the component that picks the camera when an
 * experience opens. The fixture builds the rig and records the camera changes it raises in
 * cameraChanges_. Tests clear that list before the step they examine, so it then holds just what
 * that step raised. The later tests go through the application manager: opening an experience
 * leads to a camera choice on the rig.
 */
#include "app/camera/CameraModeOnExperience.h"
#include "platform/vr.h"
#include "tests/app/camera/CameraRigFixture.h"
#include "tests/app/core/TestExperience.h"

using namespace engine;
using app::CameraModeOnExperience;
using app::Experience;
using app::ExperienceControlType;

namespace {

class CameraRigTest : public app_test::CameraRigFixture {};

TEST_F(CameraRigTest, CreationLoadsTheViewerAndStartsOnTheNormalCameraWithTrackingOff) {
    // Created before the rig, because the device is loaded while the rig is being created.
    LogCapture capture;
    MakeRig();
    EXPECT_EQ(vr::loadedDeviceName(), "Default");
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "unknown"));
    EXPECT_EQ(rig_->GetActiveCamera(), normal_);
    EXPECT_EQ(rig_->arTracker.get(), tracker_);  // found although its object is inactive
    EXPECT_FALSE(tracker_->enabled());
    EXPECT_TRUE(normal_->sceneObject()->activeSelf());
    EXPECT_FALSE(vr::stereoEnabled());
}

TEST_F(CameraRigTest, SetupCameraSwapsCamerasSwitchesTrackingAndRaisesTheChange) {
    MakeRig();
    // The fixture subscribes before it activates the rig, so changes raised during creation may
    // already be in the list.
    cameraChanges_.clear();
    // The first argument chooses the AR camera, the second switches tracking. Other tests pass
    // (true, false) to get the AR camera with tracking off.
    rig_->SetupCamera(true, true);
    EXPECT_EQ(rig_->GetActiveCamera(), ar_);
    EXPECT_EQ(rig_->GetActiveCameraTransform(), &ar_->transform());
    EXPECT_FALSE(normal_->sceneObject()->activeSelf());
    EXPECT_TRUE(ar_->sceneObject()->activeSelf());
    EXPECT_TRUE(tracker_->enabled());
    EXPECT_EQ(cameraChanges_, std::vector<Camera*>{ar_});

    // Tracking can be switched without touching the choice of camera.
    rig_->SetAREnabled(false);
    EXPECT_FALSE(tracker_->enabled());
    EXPECT_EQ(rig_->GetActiveCamera(), ar_);
}

TEST_F(CameraRigTest, PhoneToGogglesKeepsTheArCameraTurnsStereoOnAndRaisesNoCameraChange) {
    MakeRig();
    rig_->SetupCamera(true, true);
    cameraChanges_.clear();

    SetMode(ExperienceControlType::Goggles);
    EXPECT_EQ(rig_->GetActiveCamera(), ar_);
    EXPECT_TRUE(ar_->sceneObject()->activeSelf());
    EXPECT_TRUE(vr::stereoEnabled());
    // The normal camera is inactive here, yet it must be set up as well, so that a later swap in
    // goggles mode finds it ready.
    for (Camera* camera : {normal_, ar_}) {
        EXPECT_EQ(camera->stereoTargetEye, StereoTargetEye::Both);
        EXPECT_FALSE(vr::autoHeadTracking(*camera));
    }
    EXPECT_TRUE(cameraChanges_.empty());
}

TEST_F(CameraRigTest, BackToPhoneRestoresSixtyDegreesAndPlainMatricesOnBothCameras) {
    MakeRig();
    SetMode(ExperienceControlType::Goggles);
    // Taken before the matrices are overridden, to serve as the expected value after the reset.
    const Matrix4x4 plainProjection = normal_->projectionMatrix();
    for (Camera* camera : {normal_, ar_}) {
        camera->fieldOfView = 95.f;
        camera->SetProjectionMatrix(Matrix4x4(2.f));
        camera->SetWorldToCameraMatrix(Matrix4x4(3.f));
    }

    SetMode(ExperienceControlType::Phone);
    EXPECT_FALSE(vr::stereoEnabled());
    for (Camera* camera : {normal_, ar_}) {
        EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);
        EXPECT_EQ(camera->stereoTargetEye, StereoTargetEye::None);
        EXPECT_EQ(camera->projectionMatrix(), plainProjection);
        // The view matrix follows from the camera's pose, so the test asks just that the override
        // of 3 is gone.
        EXPECT_NE(camera->worldToCameraMatrix(), Matrix4x4(3.f));
    }
}

TEST_F(CameraRigTest, SocketCameraParentsWithAnIdentityPoseAndAnEmptySocketMeansTheRoot) {
    MakeRig();
    SceneObject* socket = SceneObject::Create("Socket");
    socket->transform().SetPosition({1, 2, 3});
    // Scale and rotation are set away from the defaults, since otherwise the reset made by
    // socketing could not be seen.
    rigObject_->transform().SetLocalScale({2, 2, 2});
    rigObject_->transform().SetLocalEulerAngles({0, 45, 0});

    rig_->SocketCamera(&socket->transform());
    EXPECT_EQ(rigObject_->transform().parent(), &socket->transform());
    // With a zero local position the rig's world position equals the socket's. The old scale of 2
    // and turn of 45 degrees must not survive.
    EXPECT_TRUE(Math::ApproxEqual(rigObject_->transform().position(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Math::ApproxEqual(rigObject_->transform().localRotation(), QuatIdentity()));
    EXPECT_TRUE(Math::ApproxEqual(rigObject_->transform().localScale(), Vec3::one));

    rig_->SocketCamera(nullptr);
    EXPECT_EQ(rigObject_->transform().parent(), nullptr);
    EXPECT_TRUE(Math::ApproxEqual(rigObject_->transform().position(), Vec3::zero));
}

TEST_F(CameraRigTest, DisableAutoCameraTrackingSwitchesBothCameras) {
    MakeRig();
    // The argument means "disable", so true must read back as tracking off, on both cameras.
    rig_->DisableAutoCameraTracking(true);
    EXPECT_FALSE(vr::autoHeadTracking(*normal_));
    EXPECT_FALSE(vr::autoHeadTracking(*ar_));
    rig_->DisableAutoCameraTracking(false);
    EXPECT_TRUE(vr::autoHeadTracking(*normal_));
    EXPECT_TRUE(vr::autoHeadTracking(*ar_));
}

TEST_F(CameraRigTest, MissingCamerasAreSkipped) {
    // Built by hand instead of with MakeRig, so both camera links stay empty. A camera setup and a
    // mode change must run through, and the getters return null.
    rigObject_ = SceneObject::Create("BareRig");
    rig_ = rigObject_->AddComponent<app::CameraRig>();
    rig_->SetupCamera(true, true);
    SetMode(ExperienceControlType::Goggles);
    EXPECT_EQ(rig_->GetActiveCamera(), nullptr);
    EXPECT_EQ(rig_->GetActiveCameraTransform(), nullptr);
}

class CameraModeOnExperienceTest : public app_test::CameraRigFixture {
protected:
    // Puts the experience's controller and its camera choice on one object, both set to the same
    // experience. useAR affects tracking; which camera is used depends on the experience alone.
    app_test::TestExperience* AddExperience(Experience e, bool useAR = true) {
        SceneObject* object = SceneObject::Create(std::string(app::ExperienceName(e)));
        auto* controller =
            object->AddConfigured<app_test::TestExperience>([&](auto& t) { t.experience = e; });
        object->AddConfigured<CameraModeOnExperience>([&](CameraModeOnExperience& c) {
            c.experience = e;
            c.useAR = useAR;
        });
        return controller;
    }
};

TEST_F(CameraModeOnExperienceTest, VideoPhotoOpAndQuizChooseTheNormalCameraEveryOtherTheArCamera) {
    const struct {
        Experience experience;
        bool arCamera;
    } cases[] = {
        {Experience::VRVideoPlayer, false},
        {Experience::PhotoOp, false},
        {Experience::Quiz, false},
        {Experience::Menu, true},
        {Experience::Anatomy_Humpback, true},
        {Experience::Natural_Habitat, true},
        {Experience::Hungry_Hungry_Whale, true},
        {Experience::Anatomy_Shark, true},
        {Experience::InitialUI, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CameraModeOnExperience::UsesARCamera(c.experience), c.arCamera);

    // After the plain lookup table, the same choice is checked through the manager, the component
    // and the rig.
    MakeRig();
    AddExperience(Experience::Anatomy_Shark);
    AddExperience(Experience::VRVideoPlayer, /*useAR=*/false);
    manager_->OpenExperience(Experience::Anatomy_Shark);
    EXPECT_EQ(rig_->GetActiveCamera(), ar_);
    EXPECT_TRUE(tracker_->enabled());

    manager_->OpenExperience(Experience::VRVideoPlayer);
    EXPECT_EQ(rig_->GetActiveCamera(), normal_);
    EXPECT_FALSE(tracker_->enabled());
}

TEST_F(CameraModeOnExperienceTest, OnlyTheOpenExperienceSetsTheCameraAlsoOnAModeChange) {
    MakeRig();
    AddExperience(Experience::Natural_Habitat, /*useAR=*/false);
    // This Menu has no camera component. Opening it leaves the normal camera in place, although
    // the table above lists Menu as an AR experience, and the component of the unopened
    // Natural_Habitat must stay quiet.
    SceneObject::Create("Menu")->AddConfigured<app_test::TestExperience>(
        [](auto& t) { t.experience = Experience::Menu; });
    manager_->OpenExperience(Experience::Menu);
    EXPECT_EQ(rig_->GetActiveCamera(), normal_);

    manager_->OpenExperience(Experience::Natural_Habitat);
    EXPECT_EQ(rig_->GetActiveCamera(), ar_);
    EXPECT_FALSE(tracker_->enabled());
    cameraChanges_.clear();
    SetMode(ExperienceControlType::Goggles);
    // The rig by itself raises no change when the mode switches. The single entry comes from the
    // open experience setting its camera again, even though the AR camera was already active.
    EXPECT_EQ(cameraChanges_, std::vector<Camera*>{ar_});
}

}  // namespace
