/*
 * Sets the pivot's local rotation from the centre eye on every physics step, using the screen
 * orientation last reported by the observer's event. While enabled it listens for that event and
 * for control-mode changes, and it disables itself in the editor.
 */
#include "app/camera/MagicWindow_Gyro.h"

#include "VantorelUtils/TransformExtensions.h"
#include "app/camera/DeviceOrientationObserver.h"
#include "app/core/BuildSetup.h"
#include "platform/vr.h"

namespace app {

using engine::ScreenOrientation;
using engine::Math::Euler;

engine::Quaternion MagicWindow_Gyro::CorrectedRotation(
    const engine::Quaternion& q, std::optional<ScreenOrientation> orientation) {
    const engine::Vector3 e = engine::Math::EulerAngles(q);
    // Until an orientation has been reported, LandscapeLeft is assumed, which returns the rotation
    // unchanged.
    switch (orientation.value_or(ScreenOrientation::LandscapeLeft)) {
        case ScreenOrientation::Portrait:
            // Pitch and yaw trade places as the screen turns a quarter: angles of (10, 20, 0)
            // become Euler(20, -10, 0), then rolled by 90 degrees.
            return Euler(0, 0, 90) * Euler(e.y, -e.x, e.z);
        case ScreenOrientation::PortraitUpsideDown:
            return Euler(0, 0, -90) * Euler(-e.y, e.x, e.z);
        case ScreenOrientation::LandscapeRight:
            return Euler(0, 0, 180) * Euler(-e.x, -e.y, e.z);
        default:
            return q;
    }
}

void MagicWindow_Gyro::OnFirstFrame() {
    if (engine::Application::isEditor()) {
        SetEnabled(false);
        return;
    }
    engine::Input::SetGyroEnabled(true);
}

void MagicWindow_Gyro::OnEnable() {
    RegisterDelegates(true);
}

void MagicWindow_Gyro::OnDisable() {
    RegisterDelegates(false);
}

void MagicWindow_Gyro::RegisterDelegates(bool register_) {
    if (register_ || BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Register(register_, this,
                                                           &MagicWindow_Gyro::ViewModeChanged);
    // This event is a function-local static, so it needs no availability check, unlike the
    // BuildSetup singleton above.
    DeviceOrientationObserver::OnOrientationChanged().Register(
        register_, this, &MagicWindow_Gyro::OrientationChanged);
}

void MagicWindow_Gyro::ViewModeChanged(ExperienceControlType type) {
    if (type != ExperienceControlType::Phone) return;
    for (const auto& camera : cameraTransforms)
        if (camera) Vantorel::Utils::TransformExtensions::Identity(camera->transform());
}

void MagicWindow_Gyro::OrientationChanged(ScreenOrientation orientation) {
    storedOrientation = orientation;
}

void MagicWindow_Gyro::OnPhysicsStep() {
    const vr::CenterEye eye = vr::GetCenterEye();
    // An invalid eye gives the identity rotation, so the pivot returns to neutral instead of
    // holding its last pose.
    transform().SetLocalRotation(eye.valid ? CorrectedRotation(eye.rotation, storedOrientation)
                                           : engine::QuatIdentity());
}

}  // namespace app
