/*
 * Opens and closes an anatomy scene and ties its model's visibility to the tracking of the AR
 * target. Opening sockets the model to the target and then picks a grow or a shrink from the
 * current tracking state; later changes arrive through the delegates registered while the
 * component is enabled. Both directions go through TweenScaler, which ends the previous tween
 * first. Gaze input goes off when tracking is lost and returns when it is found or a tween
 * finishes.
 */
#include "app/experiences/AnatomyManager.h"

#include "app/camera/CameraRig.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/GlobalARTarget.h"
#include "app/menu/MiniMenuController.h"
#include "app/menu/PivotScaleTween.h"
#include "platform/tween.h"

namespace app {

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}
void AllowGazeInput(bool allow) {
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(allow);
}
GlobalARTarget* Target() { return GlobalARTarget::IsAvailable() ? GlobalARTarget::Instance() : nullptr; }
}  // namespace

std::string AnatomyManager::TweenId(const char* name) const {
    // The result has the form of the experience's name, a dot and the tween's name, for example
    // ending in ".scaleID".
    return std::string(ExperienceName(experience)) + "." + name;
}

void AnatomyManager::OnCreate() {
    canvasController = CameraRigCanvasController::Find();
    ExperienceManager::OnCreate();
}

void AnatomyManager::OnEnable() { RegisterDelegates(true); }
void AnatomyManager::OnDisable() { RegisterDelegates(false); }
// Stops a pending wait or scale from going on after its controller has gone.
void AnatomyManager::OnDestroy() { StopAllTweens(); }

void AnatomyManager::RegisterDelegates(bool add) {
    if (GlobalARTarget* target = Target()) {
        target->onTargetTrackingFound.Register(add, this, &AnatomyManager::GlobalTrackingFound);
        target->onTargetTrackingLost.Register(add, this, &AnatomyManager::GlobalTrackingLost);
    }
}

// ---- the pivot's scale ----

void AnatomyManager::StopAllTweens() {
    // The wait and the scale carry separate identifiers, so both are killed, whichever phase the
    // tween is in.
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(TweenId(START_WAIT_TWEEN_ID));
    tweens.Kill(TweenId(SCALE_TWEEN_ID));
}

void AnatomyManager::TweenScaler(bool forward) {
    // Finding the cube again within the wait cancels the pending shrink, so a brief loss leaves
    // the model at its size.
    StopAllTweens();
    const float target = forward ? maxWorldScaleMode : kHiddenScale;
    // With the defaults, growing to 1.2 starts at once, while shrinking to 0.0001 starts after 1
    // second; either then takes 0.2 seconds.
    const float delay = forward ? 0.f : lostTrackingWaitTime;
    // The tween can outlive this controller, so its finish callback tests a reference instead of
    // using a bare pointer.
    engine::Ref<AnatomyManager> self = this;
    TweenPivotScale(worldPivotTransform, target, delay, tweenDuration, TweenId(START_WAIT_TWEEN_ID), TweenId(SCALE_TWEEN_ID),
                    [self] {
                        if (self) self->ScaleTween_onTweenFinished();
                    });
}

// A closed experience's shrink may end while another one (or a pop-up) owns the gaze.
void AnatomyManager::ScaleTween_onTweenFinished() {
    if (isActiveAndEnabled()) AllowGazeInput(true);
}

void AnatomyManager::HandleWhaleTrackingOnStart() {
    StopAllTweens();
    GlobalARTarget* target = Target();
    // Asks for the present state, because a cube that was already tracked before opening may bring
    // no new found event.
    if (target && target->IsTracking()) {
        SetActive(worldPivotTransform, true);
        TweenScaler(true);
    } else {
        TweenScaler(false);
    }
}

void AnatomyManager::OpenWorld() {
    SetActive(worldPivotTransform, true);
    TweenScaler(true);
}

void AnatomyManager::GlobalTrackingFound() {
    sceneObject()->SetActive(true);
    OpenWorld();
    AllowGazeInput(true);
}

void AnatomyManager::GlobalTrackingLost() {
    // Gaze goes off at once; the shrink's finish callback turns it on again if this controller is
    // still active and enabled, about 1.2 seconds later with the defaults.
    AllowGazeInput(false);
    TweenScaler(false);
}

// ---- the experience ----

void AnatomyManager::SetupCameraRigAnatomy() {
    if (canvasController) canvasController->ActivateUI(CanvasType::scan);
}

void AnatomyManager::SocketGlobalARTarget() {
    GlobalARTarget* target = Target();
    if (!target) return;
    // The target takes its place and receives the model before it is enabled, so tracking starts
    // with the model attached.
    target->SocketTarget(arTargetSocket ? &arTargetSocket->transform() : nullptr);
    if (anatomy) target->SocketObjectToTarget(anatomy->transform());
    target->EnableTarget();
}

void AnatomyManager::InitialiseUI() {
    if (uiController) uiController->SetInitialUI();
    if (MiniMenuController::IsAvailable()) MiniMenuController::Instance()->EnableUI();  // Phone mode only
}

void AnatomyManager::OpenExperience() {
    SetActiveExperience();
    SetupCameraRigAnatomy();
    sceneObject()->SetActive(true);
    ExperienceManager::OpenExperience();
    SocketGlobalARTarget();
    InitialiseUI();
    if (VRReticle::IsAvailable()) VRReticle::Instance()->SetReticleExperience(VRReticle::ReticleExperienceState::Anatomy);
    // Comes last, since it needs the target set up and this object active before it chooses the
    // tween's direction.
    HandleWhaleTrackingOnStart();
}

void AnatomyManager::CloseExperience() {
    TweenScaler(false);
    // The pivot is hidden at once without waiting for the delayed shrink, which still brings its
    // scale down for the next opening.
    SetActive(worldPivotTransform, false);
    sceneObject()->SetActive(false);
    // The model is taken off the target before the target is released.
    if (anatomy) UnSocketExperience(anatomy->transform(), arTargetSocket ? &arTargetSocket->transform() : nullptr);
    if (GlobalARTarget* target = Target()) target->Release();
    if (CameraRig::IsAvailable()) CameraRig::Instance()->SocketCamera(nullptr);
    ExperienceManager::CloseExperience();
    CleanupExperience();
}

void AnatomyManager::CleanupExperience() {
    // Repeats steps that CloseExperience has already taken: the shrink is killed and started
    // afresh, and hiding again changes nothing.
    TweenScaler(false);
    SetActive(worldPivotTransform, false);
    if (uiController) uiController->DisableUI();
    sceneObject()->SetActive(false);
    ExperienceManager::CleanupExperience();
}

}  // namespace app
