#pragma once
// The magic-window driver that turns the camera pivot with the VR kind's centre-eye
// rotation, corrected for the screen orientation. It serves phones whose centre eye comes
// from the device sensors and the desktop, whose centre eye is the input source's attitude.
#include "app/core/Experience.h"
#include "platform/engine.h"

#include <optional>
#include <vector>

namespace app {

class MagicWindow_Gyro : public engine::Component {
public:
    // Reset to an identity local pose when the app returns to Phone mode.
    std::vector<engine::Ref<engine::SceneObject>> cameraTransforms;
    // The orientation the observer last reported; empty until it reports one.
    std::optional<engine::ScreenOrientation> storedOrientation;

    // The device rotation `deviceRotation` as the screen in `orientation` sees it.
    static engine::Quaternion CorrectedRotation(
        const engine::Quaternion& deviceRotation,
        std::optional<engine::ScreenOrientation> orientation);

    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    void RegisterDelegates(bool register_);
    void ViewModeChanged(ExperienceControlType type);
    void OrientationChanged(engine::ScreenOrientation orientation);
};

}  // namespace app
