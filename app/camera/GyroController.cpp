/*
 * Turns the pivot from the gyroscope each frame, going through a helper object that holds the
 * converted attitude. Each frame records the yaw before correction, and calibration turns that yaw
 * into the offset that later frames subtract. An experience change recalibrates, while a
 * control-mode change resets the poses and keeps the offset.
 */
#include "app/camera/GyroController.h"

#include "VantorelUtils/TransformExtensions.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"

namespace app {

void GyroController::SetEnabled(bool value) {
    Component::SetEnabled(value);
    if (value) CalibrateYAngle();
}

void GyroController::CalibrateYAngle() {
    // With an applied yaw of 130 and a starting yaw of 30 the offset is 100, so the next frame at
    // the same heading yields 130 - 100 = 30.
    calibrationYAngle = appliedGyroYAngle - initialYAngle;
}

void GyroController::OnFirstFrame() {
    StartRoutine(Start());
}

engine::Routine GyroController::Start() {
    if (engine::Application::isEditor()) {
        Component::SetEnabled(false);
        co_await engine::NextFrame{};
    }
    engine::Input::SetGyroEnabled(true);
    initialYAngle = transform().localEulerAngles().y;
    rawGyroRotation = engine::SceneObject::Create(RAW_OBJECT_NAME);
    // The applied yaw is zero until frames have run with the helper object, so calibration waits
    // for real readings.
    co_await engine::Seconds{CALIBRATION_DELAY};
    CalibrateYAngle();
}

void GyroController::OnEnable() {
    RegisterDelegates(true);
}

void GyroController::OnDisable() {
    RegisterDelegates(false);
}

void GyroController::RegisterDelegates(bool register_) {
    if (register_ || AppManager::IsAvailable())
        AppManager::Instance()->onExperienceChanged.Register(register_, this,
                                                             &GyroController::ExperienceChanged);
    if (register_ || BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Register(register_, this,
                                                           &GyroController::ViewModeChanged);
}

void GyroController::ExperienceChanged() {
    CalibrateYAngle();
}

void GyroController::OnFrame() {
    // The helper object exists only once Start has reached its creation.
    if (!rawGyroRotation) return;
    engine::Transform& raw = rawGyroRotation->transform();
    raw.SetRotation(engine::Input::gyroAttitude());
    raw.Rotate({0, 0, 180}, engine::Space::Self);
    raw.Rotate({90, 180, 0}, engine::Space::World);
    // The yaw is read before the offset is removed. Read afterwards, it would already contain the
    // last calibration, and the next one would come out wrong.
    appliedGyroYAngle = raw.eulerAngles().y;
    raw.Rotate({0, -calibrationYAngle, 0}, engine::Space::World);
    transform().SetLocalRotation(raw.rotation());
}

void GyroController::ViewModeChanged(ExperienceControlType) {
    if (rawGyroRotation) rawGyroRotation->transform().SetRotation(engine::QuatIdentity());
    transform().SetLocalRotation(engine::QuatIdentity());
    for (const auto& camera : cameraTransforms)
        if (camera) Vantorel::Utils::TransformExtensions::Identity(camera->transform());
}

}  // namespace app
