#pragma once
// Chooses the rig's camera and AR tracking while its experience is open: the normal camera
// for the video player, the photo opportunity and the quiz, the AR camera for the rest.
#include "app/core/Experience.h"
#include "platform/engine.h"

namespace app {

class CameraModeOnExperience : public engine::Component {
public:
    Experience experience = Experience::None;
    bool useAR = true;  // AR tracking runs while the experience is open

    static bool UsesARCamera(Experience experience);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void RegisterDelegates(bool register_);
    void ExperienceChanged();
    void ViewModeChanged(ExperienceControlType type);
    void SetupCameraIfOpen();
};

}  // namespace app
