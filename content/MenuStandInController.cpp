/*
 * Drives a menu world that is visible only while a cube target is tracked. Opening either hands
 * over to the onboarding screens or goes straight to StartWorld, which brings up the menu
 * interface, sets up the camera and passes the current tracking state to ShowWorld. After that,
 * the target's found and lost events call ShowWorld directly. The event subscriptions last from
 * OnCreate to OnDestroy, while the view mode subscription is added on opening and dropped on
 * closing.
 */
#include "content/MenuStandInController.h"

#include "app/camera/CameraRig.h"
#include "app/camera/CameraRigCanvasController.h"
#include "app/core/BuildSetup.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/MiniMenuController.h"
#include "app/screens/MenuUIController.h"

namespace content {

void MenuStandInController::OnCreate() {
    ExperienceManager::OnCreate();
    if (cubeHandler) {
        cubeHandler->onTargetFound.Add(this, [this] { ShowWorld(true); });
        cubeHandler->onTargetLost.Add(this, [this] { ShowWorld(false); });
    }
    if (world) world->SetActive(false);
}

void MenuStandInController::OnDestroy() {
    if (cubeHandler) {
        cubeHandler->onTargetFound.Remove(this);
        cubeHandler->onTargetLost.Remove(this);
    }
    RegisterViewModeChanges(false);
    ExperienceManager::OnDestroy();
}

void MenuStandInController::OpenExperience() {
    SetActiveExperience();
    if (shownWhileOpen) shownWhileOpen->SetActive(true);
    ExperienceManager::OpenExperience();
    RegisterViewModeChanges(true);
    // The first opening returns before StartWorld, which then waits for
    // ChooseExperienceControlType. Without a MenuUIController the flag stays false and the world
    // starts at once, so a later opening can still run the onboarding.
    if (!onboardingStarted_ && app::MenuUIController::IsAvailable()) {
        onboardingStarted_ = true;
        app::MenuUIController::Instance()->OpeningVideoFinished();
        return;
    }
    StartWorld();
}

void MenuStandInController::ChooseExperienceControlType(app::ExperienceControlType controlType) {
    if (app::BuildSetup::IsAvailable()) app::BuildSetup::Instance()->SetControlType(controlType);
    StartWorld();
}

void MenuStandInController::StartWorld() {
    ShowMenuInterface();
    if (!app::CameraRig::IsAvailable()) return;
    app::CameraRig* rig = app::CameraRig::Instance();
    if (auto* canvases = rig->GetComponent<app::CameraRigCanvasController>())
        canvases->ActivateUI(app::CanvasType::scan);
    rig->SetupCamera(true, true);
    auto* target = cubeHandler ? cubeHandler->GetComponent<ar::CubeTarget>() : nullptr;
    // Reads the state directly, since the cube may have been found before this point. With no
    // handler or no CubeTarget the result is false, which hides the world and shows the scan
    // prompt.
    ShowWorld(target && target->tracked());
}

void MenuStandInController::CloseExperience() {
    // Unsubscribes before DisableUI, so that a view mode change during closing can't enable the
    // mini menu again.
    RegisterViewModeChanges(false);
    if (app::MiniMenuController::IsAvailable()) app::MiniMenuController::Instance()->DisableUI();
    CleanupExperience();
    ExperienceManager::CloseExperience();
}

// The world is switched even without a camera rig; only the prompt, always the opposite of the
// world, needs the rig's canvases.
void MenuStandInController::ShowWorld(bool shown) {
    if (world) world->SetActive(shown);
    if (!app::CameraRig::IsAvailable()) return;
    auto* canvases = app::CameraRig::Instance()->GetComponent<app::CameraRigCanvasController>();
    if (!canvases) return;
    if (shown) canvases->DeactivateOverlayUI(app::CanvasType::scan);
    else canvases->ActivateOverlayUI(app::CanvasType::scan);
}

void MenuStandInController::RegisterViewModeChanges(bool add) {
    if (app::BuildSetup* build = app::BuildSetup::Existing())
        build->OnViewModeChanged.Register(add, this, &MenuStandInController::ViewModeChanged);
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

void MenuStandInController::CleanupExperience() {
    if (shownWhileOpen) shownWhileOpen->SetActive(false);
    ExperienceManager::CleanupExperience();
}

}  // namespace content
