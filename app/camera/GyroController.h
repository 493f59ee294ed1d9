#pragma once
// The gyroscope driver that turns the camera pivot with the raw device attitude, converted
// to the scene's axes through an auxiliary "GyroRaw" object and calibrated so that each
// experience starts facing the pivot's starting yaw.
#include "app/core/Experience.h"
#include "platform/engine.h"

#include <vector>

namespace app {

class GyroController : public engine::Component {
public:
    static constexpr const char* RAW_OBJECT_NAME = "GyroRaw";
    static constexpr float CALIBRATION_DELAY = 0.5f;

    float initialYAngle = 0.f;      // the pivot's local yaw when started
    float appliedGyroYAngle = 0.f;  // the yaw of the last converted attitude
    float calibrationYAngle = 0.f;
    engine::Ref<engine::SceneObject> rawGyroRotation;
    // Reset to an identity local pose when the control mode changes.
    std::vector<engine::Ref<engine::SceneObject>> cameraTransforms;

    // Enables or disables the driver; enabling recalibrates.
    void SetEnabled(bool value);
    // The current heading becomes the pivot's starting yaw.
    void CalibrateYAngle();

    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    engine::Routine Start();
    void RegisterDelegates(bool register_);
    void ExperienceChanged();
    void ViewModeChanged(ExperienceControlType type);
};

}  // namespace app
