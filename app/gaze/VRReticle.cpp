/*
 * Keeps one reticle visual per control type and fades the fitting one in or out. Requests come
 * through ActivateReticle and DeactivateReticle, from the camera, view mode and experience events,
 * and, in the VRPlayer state, from the ray cast in OnFrame. Show, Hide and HideAfterDelay work
 * together through isReticleVisible and one delayed call, which Show cancels.
 */
#include "app/gaze/VRReticle.h"

#include "app/camera/CameraRig.h"
#include "app/core/BuildSetup.h"
#include "app/core/ExperienceManager.h"
#include "platform/tween.h"

#include <fmt/format.h>

namespace app {

// The instance id keeps this object's delayed call apart from those of other instances.
std::string VRReticle::HideDelayId() const { return fmt::format("{}hideafterdelay", instanceId()); }

void VRReticle::OnCreate() {
    HideAll();
    MonoSingleton::OnCreate();
}

void VRReticle::OnEnable() {
    MonoSingleton::OnEnable();
    RegisterDelegates(true);
}

void VRReticle::OnDisable() { RegisterDelegates(false); }

void VRReticle::RegisterDelegates(bool add) {
    ExperienceManager::onExperienceClosed().Register(add, this, &VRReticle::ExperienceClosed);
    if (CameraRig* rig = CameraRig::Existing()) rig->onCameraChange.Register(add, this, &VRReticle::CameraSwitched);
    if (BuildSetup* build = BuildSetup::Existing()) build->OnViewModeChanged.Register(add, this, &VRReticle::ViewModeChanged);
}

void VRReticle::ActivateReticle() {
    if (parentReticleGO) parentReticleGO->SetActive(true);
    Show();
}

void VRReticle::DeactivateReticle(bool withDelay) {
    if (parentReticleGO) parentReticleGO->SetActive(false);
    if (withDelay)
        HideAfterDelay();
    else
        Hide();
}

void VRReticle::SetReticleExperience(ReticleExperienceState state) {
    if (currentState != state) currentState = state;
}

void VRReticle::SetCanvasToOverlay(ExperienceControlType controlType) {
    // The control type may have changed since the last call, so every visual is cleared before one
    // is faded in; that fade therefore starts from alpha 0.
    HideAll();
    if (ReticleUI* visual = VisualOf(controlType)) visual->FadeInReticle();
}

void VRReticle::ExperienceClosed() { DeactivateReticle(false); }

void VRReticle::CameraSwitched(engine::Camera* camera) {
    activeCamera = camera;
    SetCanvasToOverlay(BuildSetup::CurrentControlType());
}

void VRReticle::ViewModeChanged(ExperienceControlType controlType) {
    SetCanvasToOverlay(controlType);
    if (parentReticleGO) {
        const bool park = controlType == ExperienceControlType::Goggles &&
                          engine::Application::platform() == engine::RuntimePlatform::Android;
        parentReticleGO->transform().SetPosition(park ? androidHideVector : engine::Vector3(0.f));
    }
    // SetCanvasToOverlay above has already begun a fade-in. Outside the Quiz state the parent is
    // switched off and Hide follows, so a mode change ends with the reticle put away.
    if (currentState != ReticleExperienceState::Quiz) DeactivateReticle(false);
}

void VRReticle::Show() {
    // Cancelled before the visibility test, because a reticle waiting out its delay still counts
    // as visible and the pending call would hide it after this return.
    tween::Tweens::Shared().Kill(HideDelayId());
    if (isReticleVisible) return;
    SetCanvasToOverlay(BuildSetup::CurrentControlType());
    isReticleVisible = true;
}

void VRReticle::Hide() {
    if (ReticleUI* visual = VisualOf(BuildSetup::CurrentControlType())) visual->FadeOutReticle();
    isReticleVisible = false;
}

void VRReticle::HideAfterDelay() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    const std::string id = HideDelayId();
    // Restarts the wait: after requests at 0 s and 1 s, the reticle hides displayTime after the
    // second one.
    tweens.Kill(id);
    // The object may be gone when the delay ends, so the call holds a handle and tests it.
    engine::Ref<VRReticle> self(this);
    tweens.DelayedCall(displayTime, [self] {
              if (self) self->Hide();
          })
        .SetId(id);
}

void VRReticle::OnFrame() {
    if (currentState != ReticleExperienceState::VRPlayer || !activeCamera) return;
    const engine::Transform& eye = activeCamera->transform();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(engine::Ray(eye.position(), eye.forward()), hit, 100.f, inputMask)) {
        // storedTransform remembers that the gaze is on something. Show runs on the first hit
        // only, moving straight from one object to another changes nothing, and the hide delay
        // starts on the first frame without a hit.
        if (storedTransform) return;
        Show();
        storedTransform = hit.sceneObject();
    } else if (storedTransform) {
        HideAfterDelay();
        storedTransform.Reset();
    }
}

void VRReticle::HideAll() {
    for (ReticleUI& visual : reticles) visual.HideReticle();
}

ReticleUI* VRReticle::VisualOf(ExperienceControlType controlType) {
    const auto index = static_cast<std::size_t>(controlType);
    // The control type's numeric value is the index into reticles, so their order must match the
    // enum. A value past the end is logged and gives null, which the callers here skip.
    if (index < reticles.size()) return &reticles[index];
    engine::Log::Error("VRReticle: no reticle visual for control type {}", static_cast<int>(controlType));
    return nullptr;
}


}  // namespace app
