/*
 * Moves the reticle and the interface groups under whichever camera the rig announces, and
 * controls what each group shows. Creation hides every root and variant before it subscribes to
 * the rig and to the control mode, then turns on the scan variant. Roots and variants are separate
 * switches: the UI calls act on roots and the overlay calls act on variants.
 */
#include "app/camera/CameraRigCanvasController.h"

#include "VantorelUtils/TransformExtensions.h"
#include "app/camera/CameraRig.h"
#include "app/core/BuildSetup.h"

namespace app {

CameraRigCanvasController* CameraRigCanvasController::Find() {
    return engine::SceneObject::FindObjectOfType<CameraRigCanvasController>(true);
}

void CameraRigCanvasController::OnCreate() {
    for (CameraRigUICanvas& group : uiCanvases) {
        group.DeactivateUI();
        group.DisableAllOverlayUI();
    }
    cameraRig = GetComponent<CameraRig>();
    if (cameraRig)
        cameraRig->onCameraChange.Register(true, this, &CameraRigCanvasController::SocketUI);
    BuildSetup::Instance()->OnViewModeChanged.Register(
        true, this, &CameraRigCanvasController::ViewModeSwitched);
    // This sets the scan variant only. The group's root, hidden in the loop above, stays hidden
    // until ActivateUI is called for it.
    ActivateOverlayUI(canvasType::scan);
}

void CameraRigCanvasController::OnDestroy() {
    if (cameraRig) cameraRig->onCameraChange.Remove(this, &CameraRigCanvasController::SocketUI);
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(
            this, &CameraRigCanvasController::ViewModeSwitched);
}

void CameraRigCanvasController::SocketUI(engine::Camera* camera) {
    // Without a camera, the reticle and groups stay where they were last attached.
    if (!camera) return;
    if (reticle) {
        reticle->transform().SetParent(&camera->transform());
        Vantorel::Utils::TransformExtensions::Identity(reticle->transform());
    }
    for (CameraRigUICanvas& group : uiCanvases) group.SetParent(&camera->transform());
}

CameraRigUICanvas* CameraRigCanvasController::GetCanvas(canvasType type) {
    const auto index = static_cast<std::size_t>(type);
    // The unsigned cast turns a negative type into a huge index, so one comparison rejects both
    // ends. photoOp is 1, so it needs a list of at least two groups.
    if (index < uiCanvases.size()) return &uiCanvases[index];
    engine::Log::Error("The camera rig has no interface group of type {}", static_cast<int>(type));
    return nullptr;
}

void CameraRigCanvasController::ActivateUI(canvasType type) {
    DeactivateUI();
    if (CameraRigUICanvas* group = GetCanvas(type)) group->ActivateUI();
}

void CameraRigCanvasController::DeactivateUI() {
    for (CameraRigUICanvas& group : uiCanvases) group.DeactivateUI();
}

void CameraRigCanvasController::ActivateOverlayUI(canvasType type) {
    if (CameraRigUICanvas* group = GetCanvas(type)) group->ActivateOverlayUI();
}

void CameraRigCanvasController::DeactivateOverlayUI(canvasType type) {
    if (CameraRigUICanvas* group = GetCanvas(type)) group->DeactivateOverlayUI();
}

void CameraRigCanvasController::ViewModeSwitched(ExperienceControlType) {
    // A group with both variants hidden is skipped, because flipping it would show both at once. A
    // Phone variant on and a Goggles variant off become off and on.
    for (CameraRigUICanvas& group : uiCanvases)
        if (group.AnyCanvasesTurnedOn()) group.ToggleBetweenCanvases();
}

}  // namespace app
