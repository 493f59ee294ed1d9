#include "app/video/VRSimpleVideoExperienceManager.h"

#include "app/core/BuildSetup.h"
#include "app/video/VideoCollaborators.h"

namespace app {

void VRSimpleVideoExperienceManager::OnEnable() {
    canvasController = engine::SceneObject::FindObjectOfType<CameraRigCanvasController>();
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Register(true, this, &VRSimpleVideoExperienceManager::VRReticleSetup);
    if (canvasController) canvasController->DeactivateUI();
    VideoCollaborators::Get().SetGazeInputAllowed(true);
    VRReticleSetup(BuildSetup::IsAvailable() ? BuildSetup::Instance()->controlType() : ExperienceControlType::Phone);
}

void VRSimpleVideoExperienceManager::OnDisable() {
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(this, &VRSimpleVideoExperienceManager::VRReticleSetup);
}

void VRSimpleVideoExperienceManager::VRReticleSetup(ExperienceControlType controlType) {
    const VideoCollaborators& around = VideoCollaborators::Get();
    if (controlType == ExperienceControlType::Goggles) {
        around.SetReticleExperience(ReticleState::VRPlayer);
        around.ActivateReticle();
    } else {
        around.SetReticleExperience(ReticleState::Menu);
        around.DeactivateReticle(false);
    }
}

}  // namespace app
