/*
 * Checks the components that turn the camera pivot with the device, along with a follower that
 * copies the camera's rotation and a listener for the back key. An enabler picks one of two
 * drivers by platform, or neither. Tests script an attitude for a coming frame, step the engine
 * and compare the pivot's rotation. The order matters: restart for another platform first, then
 * build the rig and the pivot, and add the enabler last, because it is handed pointers to both
 * drivers.
 */
#include "app/camera/DeviceOrientationObserver.h"
#include "app/camera/Flat_CameraFollow.h"
#include "app/camera/GyroController.h"
#include "app/camera/Gyro_PlatformEnabler.h"
#include "app/camera/MagicWindow_Gyro.h"
#include "app/camera/ViewerReturnListener.h"
#include "platform/vr.h"
#include "tests/app/camera/CameraRigFixture.h"
#include "tests/app/core/TestExperience.h"

using namespace engine;
using app::ExperienceControlType;
using app::MagicWindow_Gyro;
using Math::Euler;

namespace {

bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return Math::ApproxEqual(a, b);
}

class GyroTest : public app_test::CameraRigFixture {
protected:
    // Reads platform_ and editor_, so Restart has to store them before it restarts the engine.
    EngineConfig Config() override {
        EngineConfig c = CameraRigFixture::Config();
        c.platform = platform_;
        c.editor = editor_;
        return c;
    }
    void Restart(RuntimePlatform platform, bool editor = false) {
        platform_ = platform;
        editor_ = editor;
        RestartEngine();
        // A restart does not go through SetUp, so the managers are created again here. A rig or
        // pivot must likewise be built after the restart, not before.
        CreateManagers();
    }

    // The camera pivot with both drivers, disabled as the scene holds them.
    void MakePivot() {
        pivot_ = SceneObject::Create("Pivot");
        magic_ = pivot_->AddComponent<MagicWindow_Gyro>();
        magic_->SetEnabled(false);
        gyro_ = pivot_->AddComponent<app::GyroController>();
        // The qualified call picks the SetEnabled of Component rather than one declared in
        // GyroController itself.
        gyro_->Component::SetEnabled(false);
    }
    void Enable() {
        // Needs MakePivot to have run; before that, both links would be null.
        SceneObject::Create("Enabler")->AddConfigured<app::Gyro_PlatformEnabler>([this](auto& e) {
            e.gyroController = gyro_;
            e.magicWindowGyroController = magic_;
        });
    }
    // The device turns to `euler`; two frames give the physics step a turn.
    void Attitude(Vector3 euler) {
        // Scheduled for the next frame, so it is in place from the first of the two steps on.
        script_.Attitude(frame() + 1, euler);
        Steps(2);
    }
    Quaternion PivotRotation() const { return pivot_->transform().localRotation(); }

    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    bool editor_ = false;
    SceneObject* pivot_ = nullptr;
    MagicWindow_Gyro* magic_ = nullptr;
    app::GyroController* gyro_ = nullptr;
};

TEST_F(GyroTest, CentreEyeCorrectionByScreenOrientation) {
    // Three different angles, so that a swapped axis or a lost sign changes the result. In
    // portrait, (10, 20, 30) becomes (20, -10, 30): x and y change places, the new y is negated,
    // and a quarter turn about z is put in front. Landscape left needs no correction, and an
    // unknown orientation is treated the same way.
    const Quaternion q = Euler(10, 20, 30);
    const struct {
        std::optional<ScreenOrientation> orientation;
        Quaternion expected;
    } cases[] = {
        {ScreenOrientation::Portrait, Euler(0, 0, 90) * Euler(20, -10, 30)},
        {ScreenOrientation::PortraitUpsideDown, Euler(0, 0, -90) * Euler(-20, 10, 30)},
        {ScreenOrientation::LandscapeRight, Euler(0, 0, 180) * Euler(-10, -20, 30)},
        {ScreenOrientation::LandscapeLeft, q},
        {ScreenOrientation::AutoRotation, q},
        {std::nullopt, q},  // before the observer has reported anything
    };
    for (const auto& c : cases)
        EXPECT_TRUE(
            SameRotation(MagicWindow_Gyro::CorrectedRotation(q, c.orientation), c.expected));
}

TEST_F(GyroTest, PlatformPicksTheDriver) {
    const struct {
        RuntimePlatform platform;
        bool magicWindow, gyro;
    } cases[] = {
        {RuntimePlatform::Android, true, false},
        {RuntimePlatform::LinuxPlayer, true, false},
        {RuntimePlatform::IPhonePlayer, false, true},
        {RuntimePlatform::WindowsPlayer, false, false},
    };
    for (const auto& c : cases) {
        // A fresh engine for each platform, so drivers enabled by the previous case cannot affect
        // this one.
        Restart(c.platform);
        MakeRig();
        MakePivot();
        Enable();
        EXPECT_EQ(magic_->enabled(), c.magicWindow);
        EXPECT_EQ(gyro_->enabled(), c.gyro);
        EXPECT_EQ(vr::autoHeadTracking(*normal_), !c.gyro);  // iOS drives both cameras itself
        EXPECT_EQ(vr::autoHeadTracking(*ar_), !c.gyro);
    }
}

TEST_F(GyroTest, DesktopAttitudeTurnsThePivotThroughTheMagicWindowInPhoneMode) {
    MakeRig();
    MakePivot();
    Enable();
    // No orientation has been reported, so the attitude reaches the pivot without correction.
    Attitude({0, 30, 0});
    EXPECT_TRUE(Input::gyroEnabled());
    EXPECT_TRUE(SameRotation(PivotRotation(), Euler(0, 30, 0)));

    // Raised by hand in place of an observer. The next attitude then has to match the portrait row
    // of the correction table.
    app::DeviceOrientationObserver::OnOrientationChanged().Invoke(ScreenOrientation::Portrait);
    Attitude({10, 20, 30});
    EXPECT_TRUE(SameRotation(PivotRotation(), Euler(0, 0, 90) * Euler(20, -10, 30)));
}

TEST_F(GyroTest, FixedDesktopScreenKeepsTheViewUnrolledAfterALandscapeExperience) {
    // Fixes the reported orientation, so the requests below must not change it. If the portrait
    // request got through, the correction would roll the resting view by 90 degrees.
    Screen::SetFixedOrientation(ScreenOrientation::LandscapeLeft);  // as the desktop hosts do
    MakeRig();
    MakePivot();
    Enable();
    SceneObject::Create("Observer")->AddComponent<app::DeviceOrientationObserver>();
    Step();
    // A landscape experience, then the portrait menu, each asking for its orientation.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    // Gives the observer time to notice a change if there were one.
    Advance(1.f);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Advance(1.f);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    Attitude({0, 0, 0});
    EXPECT_TRUE(SameRotation(PivotRotation(), QuatIdentity()));  // at rest, no 90-degree roll
    Attitude({0, 30, 0});
    EXPECT_TRUE(SameRotation(PivotRotation(), Euler(0, 30, 0)));
    // Lifting the fixed value brings out the last request, which shows that requests were
    // remembered while they had no effect.
    Screen::SetFixedOrientation(std::nullopt);  // a device that turns follows the requests
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

TEST_F(GyroTest, MagicWindowHoldsIdentityWithoutACentreEyeAndResetsCamerasOnReturnToPhone) {
    MakePivot();
    SceneObject* camera = SceneObject::Create("Camera", &pivot_->transform());
    // There is no rig in this test, so the camera to reset is listed by hand.
    magic_->cameraTransforms = {camera};
    magic_->SetEnabled(true);
    // Without a centre eye there is no rotation to copy, so the pivot must stay at identity even
    // though the device turns by 30 degrees.
    vr::SetCenterEyeAvailable(false);
    Attitude({0, 30, 0});
    EXPECT_TRUE(SameRotation(PivotRotation(), QuatIdentity()));

    camera->transform().SetLocalPosition({0, 1, 0});
    SetMode(ExperienceControlType::Goggles);
    // Entering goggles mode keeps the camera's offset; it is the return to phone mode that clears
    // it.
    EXPECT_TRUE(Math::ApproxEqual(camera->transform().localPosition(), Vector3(0, 1, 0)));
    SetMode(ExperienceControlType::Phone);
    EXPECT_TRUE(Math::ApproxEqual(camera->transform().localPosition(), Vec3::zero));
}

TEST_F(GyroTest, DriversDisableThemselvesInsideTheEditor) {
    Restart(RuntimePlatform::LinuxEditor, /*editor=*/true);
    MakePivot();
    // Both drivers are switched on directly, without the enabler, and must be off again after one
    // frame.
    magic_->SetEnabled(true);
    gyro_->Component::SetEnabled(true);
    Step();
    EXPECT_FALSE(magic_->enabled());
    EXPECT_FALSE(gyro_->enabled());
}

// The yaw of the pivot in (-180, 180].
float PivotYaw(const SceneObject* pivot) {
    // Taking the difference from 0 turns 350 into -10, so yaws on either side of zero can be
    // compared.
    return Math::DeltaAngle(0, pivot->transform().localEulerAngles().y);
}

TEST_F(GyroTest, GyroCalibratesAfterHalfASecondAndRecentresOnEachExperienceChange) {
    Restart(RuntimePlatform::IPhonePlayer);
    MakeRig();
    MakePivot();
    // Set before the driver is enabled, because the driver records this yaw as the one to return
    // to.
    pivot_->transform().SetLocalEulerAngles({0, 15, 0});
    SceneObject::Create("Menu")->AddConfigured<app_test::TestExperience>(
        [](auto& t) { t.experience = app::Experience::Menu; });
    Enable();
    // The raw attitude's heading is its roll: the conversion maps it onto the scene's yaw.
    Attitude({0, 0, 70});
    // Asserted, not just expected, since the next line follows the pointer.
    ASSERT_TRUE(gyro_->rawGyroRotation);
    EXPECT_EQ(gyro_->rawGyroRotation->name(), "GyroRaw");
    EXPECT_FLOAT_EQ(gyro_->initialYAngle, 15.f);

    // Longer than the half second that calibration waits. From then on the raw heading of 70
    // corresponds to the starting yaw of 15.
    Advance(0.6f);
    EXPECT_NEAR(PivotYaw(pivot_), 15.f, 1e-3f);  // calibrated: the phone's heading is the start yaw

    Attitude({0, 0, 110});
    const float turned = PivotYaw(pivot_);
    // The heading moved by 40 degrees, from 70 to 110. The test asks for more than 30 in either
    // direction, so it does not depend on the sign of the conversion.
    EXPECT_GT(std::abs(Math::DeltaAngle(turned, 15.f)), 30.f);

    manager_->OpenExperience(app::Experience::Menu);
    Step();
    // The device still points at 110, but opening the experience makes that heading the new start
    // yaw.
    EXPECT_NEAR(PivotYaw(pivot_), 15.f, 1e-3f);
}

TEST_F(GyroTest, GyroModeChangeResetsThePivotTheRawObjectAndTheCameras) {
    Restart(RuntimePlatform::IPhonePlayer);
    MakeRig();
    MakePivot();
    SceneObject* camera = SceneObject::Create("Camera", &pivot_->transform());
    // Turned away from identity so that the reset is visible.
    camera->transform().SetLocalEulerAngles({0, 40, 0});
    gyro_->cameraTransforms = {camera};
    Enable();
    Attitude({0, 70, 0});
    SetMode(ExperienceControlType::Goggles);
    // Checked without another step, so the reset must happen during the mode change itself, before
    // the driver gets a frame in which to apply the attitude again.
    EXPECT_TRUE(SameRotation(PivotRotation(), QuatIdentity()));
    EXPECT_TRUE(SameRotation(gyro_->rawGyroRotation->transform().rotation(), QuatIdentity()));
    EXPECT_TRUE(SameRotation(camera->transform().localRotation(), QuatIdentity()));
}

TEST_F(GyroTest, FollowerCopiesTheCurrentCameraRotationAfterEachFrame) {
    MakeRig();
    SceneObject* follower = SceneObject::Create("Follower");
    follower->AddComponent<app::Flat_CameraFollow>();
    normal_->transform().SetLocalEulerAngles({0, 45, 0});
    // The copy is made as the frame runs, so a step is needed before the follower can match.
    Step();
    EXPECT_TRUE(SameRotation(follower->transform().rotation(), Euler(0, 45, 0)));

    rig_->SetupCamera(true, false);
    ar_->transform().SetLocalEulerAngles({0, 90, 0});
    // Changing the mode keeps the AR camera current, so the follower must now show that camera's
    // 90 degrees and not the normal camera's 45.
    SetMode(ExperienceControlType::Goggles);
    Step();
    EXPECT_TRUE(SameRotation(follower->transform().rotation(), Euler(0, 90, 0)));
}

TEST_F(GyroTest, BackKeyLeavesGogglesModeOnlyFromGogglesMode) {
    auto* listener =
        SceneObject::Create("Listener")->AddConfigured<app::ViewerReturnListener>([](auto& l) {
            l.keyToListenFor = KeyCode::Escape;
        });
    int disabled = 0;
    // Counts the events, so the test can tell "not raised" from "raised once".
    listener->onVRDisabled.Add(this, [&] { ++disabled; });

    script_.Key(frame() + 1, KeyCode::Escape);
    Step();
    // In phone mode the key must change nothing and raise no event.
    EXPECT_EQ(build_->controlType(), ExperienceControlType::Phone);
    EXPECT_EQ(disabled, 0);

    SetMode(ExperienceControlType::Goggles);
    // A scripted key belongs to one frame, so it is scheduled again for the second press.
    script_.Key(frame() + 1, KeyCode::Escape);
    Step();
    EXPECT_EQ(build_->controlType(), ExperienceControlType::Phone);
    EXPECT_EQ(disabled, 1);
}

}  // namespace
