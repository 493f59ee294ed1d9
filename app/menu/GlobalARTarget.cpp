#include "app/menu/GlobalARTarget.h"

#include "VantorelUI/TweenTargets.h"
#include "VantorelUtils/TransformExtensions.h"
#include "app/gaze/VRReticle.h"
#include "platform/tween.h"

namespace app {

void GlobalARTarget::OnEnable() {
    MonoSingleton::OnEnable();
    if (!canvasController) canvasController = CameraRigCanvasController::Find();
}

void GlobalARTarget::EnableTarget(float lossGrace) {
    lossGrace_ = lossGrace;
    SetTargetEnabled(true);
    // Found and lost come only on a change, and the loss that came with the last scene's
    // close may still be waiting out its grace: the prompt as the cube stands now.
    ShowScanPrompt(!isTracking_, 0);
}
void GlobalARTarget::DisableTarget() { SetTargetEnabled(false); }

void GlobalARTarget::SetTargetEnabled(bool enabled) {
    if (multiTargetObject) multiTargetObject->SetActive(enabled);
    if (multiTarget) multiTarget->SetEnabled(enabled);
    if (eventHandler) eventHandler->SetEnabled(enabled);
}

void GlobalARTarget::SocketTarget(engine::Transform* socket) {
    transform().SetParent(socket);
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

// Hidden at once; shown `after` seconds unless a found comes first.
void GlobalARTarget::ShowScanPrompt(bool shown, float after) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(this);
    if (!canvasController) return;
    if (!shown) {
        canvasController->DeactivateOverlayUI(CanvasType::scan);
        return;
    }
    if (after <= 0) {
        canvasController->ActivateOverlayUI(CanvasType::scan);
        return;
    }
    engine::Ref<CameraRigCanvasController> canvases = canvasController;
    tweens.DelayedCall(after,
                       [canvases] {
                           if (canvases) canvases->ActivateOverlayUI(CanvasType::scan);
                       })
        .SetId(this)
        .SetTarget(Vantorel::UI::TweenTargetOf(this));
}

void GlobalARTarget::TrackingFound() {
    ShowScanPrompt(false, 0);
    if (VRReticle::IsAvailable()) VRReticle::Instance()->ActivateReticle();
    isTracking_ = true;
    onTargetTrackingFound.Invoke();
}

void GlobalARTarget::TrackingLost() {
    ShowScanPrompt(true, lossGrace_);
    if (VRReticle::IsAvailable()) VRReticle::Instance()->DeactivateReticle(false);
    isTracking_ = false;
    onTargetTrackingLost.Invoke();
}

}  // namespace app
