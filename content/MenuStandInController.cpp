#include "content/MenuStandInController.h"

#include "app/camera/CameraRig.h"
#include "app/camera/CameraRigCanvasController.h"
#include "app/core/BuildSetup.h"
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
    ExperienceManager::OnDestroy();
}

void MenuStandInController::OpenExperience() {
    SetActiveExperience();
    ExperienceManager::OpenExperience();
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
    if (!app::CameraRig::IsAvailable()) return;
    app::CameraRig* rig = app::CameraRig::Instance();
    if (auto* canvases = rig->GetComponent<app::CameraRigCanvasController>())
        canvases->ActivateUI(app::CanvasType::scan);
    rig->SetupCamera(true, true);
    auto* target = cubeHandler ? cubeHandler->GetComponent<ar::CubeTarget>() : nullptr;
    ShowWorld(target && target->tracked());
}

void MenuStandInController::ShowWorld(bool shown) {
    if (world) world->SetActive(shown);
    if (!app::CameraRig::IsAvailable()) return;
    auto* canvases = app::CameraRig::Instance()->GetComponent<app::CameraRigCanvasController>();
    if (!canvases) return;
    if (shown) canvases->DeactivateOverlayUI(app::CanvasType::scan);
    else canvases->ActivateOverlayUI(app::CanvasType::scan);
}

}  // namespace content
