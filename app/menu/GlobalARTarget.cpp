/*
 * An experience sockets and enables the target, and Release undoes both when it closes. In
 * between, the tracking handlers switch the scan prompt and the reticle before they pass found or
 * lost on to listeners. Those two handlers alone write isTracking_, which EnableTarget reads to
 * choose the prompt.
 */
#include "app/menu/GlobalARTarget.h"

#include "VantorelUtils/TransformExtensions.h"
#include "app/gaze/VRReticle.h"

namespace app {

void GlobalARTarget::OnEnable() {
    // This override hides the singleton's own enabling step, so it is called explicitly. A canvas
    // controller already assigned is kept.
    MonoSingleton::OnEnable();
    if (!canvasController) canvasController = CameraRigCanvasController::Find();
}

void GlobalARTarget::EnableTarget() {
    SetTargetEnabled(true);
    // Found and lost come only on a change: the prompt as the cube stands now.
    ShowScanPrompt(!isTracking_);
}
void GlobalARTarget::DisableTarget() { SetTargetEnabled(false); }

void GlobalARTarget::SetTargetEnabled(bool enabled) {
    if (multiTargetObject) multiTargetObject->SetActive(enabled);
    if (multiTarget) multiTarget->SetEnabled(enabled);
    if (eventHandler) eventHandler->SetEnabled(enabled);
}

void GlobalARTarget::SocketTarget(engine::Transform* socket) {
    transform().SetParent(socket);
    // The pose is reset after the parent is set, because identity is meant relative to the new
    // parent.
    Vantorel::Utils::TransformExtensions::Identity(transform());
}

void GlobalARTarget::Release() {
    DisableTarget();
    SocketTarget(nullptr);
}

void GlobalARTarget::SocketObjectToTarget(engine::Transform& objectToSocket) {
    if (!multiTargetObject) return;
    objectToSocket.SetParent(&multiTargetObject->transform());
    Vantorel::Utils::TransformExtensions::Identity(objectToSocket);
}

void GlobalARTarget::ShowScanPrompt(bool shown) {
    if (!canvasController) return;
    if (shown)
        canvasController->ActivateOverlayUI(CanvasType::scan);
    else
        canvasController->DeactivateOverlayUI(CanvasType::scan);
}

void GlobalARTarget::TrackingFound() {
    ShowScanPrompt(false);
    if (VRReticle::IsAvailable()) VRReticle::Instance()->ActivateReticle();
    // Set before the event, so a listener that asks IsTracking gets the new answer.
    isTracking_ = true;
    onTargetTrackingFound.Invoke();
}

void GlobalARTarget::TrackingLost() {
    ShowScanPrompt(true);
    if (VRReticle::IsAvailable()) VRReticle::Instance()->DeactivateReticle(false);
    isTracking_ = false;
    onTargetTrackingLost.Invoke();
}

}  // namespace app
