#pragma once
// Sets the video experience's surroundings when it opens: no camera-rig interface, gaze input
// allowed, and the reticle for the current control type (kept up to date as it changes).
#include "app/camera/CameraRigCanvasController.h"
#include "app/core/Experience.h"
#include "platform/engine.h"

namespace app {

class VRSimpleVideoExperienceManager : public engine::Component {
public:
    engine::Ref<CameraRigCanvasController> canvasController;  // found by type when enabled

    void OnEnable() override;
    void OnDisable() override;

    void VRReticleSetup(ExperienceControlType controlType);
};

}  // namespace app
