#include "content/MenuStandInController.h"

#include "app/camera/CameraRig.h"
#include "app/core/BuildSetup.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/MiniMenuController.h"

namespace content {

void MenuStandInController::OpenExperience() {
    SetActiveExperience();
    ExperienceManager::OpenExperience();
    // The normal camera (no marker yet), announced to the gaze input and the reticle.
    if (app::CameraRig::IsAvailable()) app::CameraRig::Instance()->SetupCamera(false, false);
    if (app::BuildSetup::IsAvailable())
        app::BuildSetup::Instance()->OnViewModeChanged.Register(true, this, &MenuStandInController::ViewModeChanged);
    ShowMenuInterface();
}

void MenuStandInController::CloseExperience() {
    if (app::BuildSetup::IsAvailable())
        app::BuildSetup::Instance()->OnViewModeChanged.Register(false, this, &MenuStandInController::ViewModeChanged);
    if (app::MiniMenuController::IsAvailable()) app::MiniMenuController::Instance()->DisableUI();
    ExperienceManager::CloseExperience();
}

void MenuStandInController::OnDestroy() {
    if (app::BuildSetup::IsAvailable())
        app::BuildSetup::Instance()->OnViewModeChanged.Register(false, this, &MenuStandInController::ViewModeChanged);
}

void MenuStandInController::ViewModeChanged(app::ExperienceControlType) { ShowMenuInterface(); }

void MenuStandInController::ShowMenuInterface() {
    if (app::MiniMenuController::IsAvailable()) app::MiniMenuController::Instance()->EnableUI();
    if (app::VRReticle::IsAvailable()) {
        app::VRReticle* reticle = app::VRReticle::Instance();
        reticle->SetReticleExperience(app::VRReticle::ReticleExperienceState::CubeMenu);
        reticle->ActivateReticle();
    }
}

}  // namespace content
