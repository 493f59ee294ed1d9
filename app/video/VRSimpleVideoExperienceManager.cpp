/*
 * Prepares the scene when the video experience is enabled: it turns off the camera-rig interface,
 * allows gaze input and sets the reticle. Each singleton is tested before use, so an absent one
 * just drops its step. The same reticle method serves the first setup and later control type
 * changes.
 */
#include "app/video/VRSimpleVideoExperienceManager.h"

#include "app/core/BuildSetup.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/VRReticle.h"

namespace app {

void VRSimpleVideoExperienceManager::OnEnable() {
    canvasController = CameraRigCanvasController::Find();
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Register(true, this, &VRSimpleVideoExperienceManager::VRReticleSetup);
    if (canvasController) canvasController->DeactivateUI();
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(true);
    // Registering brings only later changes, so the present type is applied once here, with Phone
    // as the fallback when there is no BuildSetup.
    VRReticleSetup(BuildSetup::IsAvailable() ? BuildSetup::Instance()->controlType() : ExperienceControlType::Phone);
}

void VRSimpleVideoExperienceManager::OnDisable() {
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(this, &VRSimpleVideoExperienceManager::VRReticleSetup);
}

void VRSimpleVideoExperienceManager::VRReticleSetup(ExperienceControlType controlType) {
    if (!VRReticle::IsAvailable()) return;
    VRReticle* reticle = VRReticle::Instance();
    if (controlType == ExperienceControlType::Goggles) {
        reticle->SetReticleExperience(VRReticle::ReticleExperienceState::VRPlayer);
        reticle->ActivateReticle();
    } else {
        reticle->SetReticleExperience(VRReticle::ReticleExperienceState::Menu);
        reticle->DeactivateReticle(false);
    }
}

}  // namespace app
