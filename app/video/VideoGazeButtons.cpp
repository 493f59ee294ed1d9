/*
 * Turns gaze focus into clicks on ordinary interface buttons. The dwell button charges while the
 * gaze is held, invokes its click when the charge is full or the pointer is pressed, then empties
 * the charge and blocks itself for a moment. The open button has no charge and clicks as the gaze
 * enters or leaves.
 */
#include "app/video/VideoGazeButtons.h"

#include "VantorelUI/TweenTargets.h"
#include "app/core/BuildSetup.h"
#include "app/gaze/GazeDwell.h"
#include "app/gaze/VRReticle.h"
#include "platform/tween.h"

namespace app {

// ---- VRPlayerButton ----

void VRPlayerButton::OnCreate() {
    if (!button) button = GetComponent<engine::Button>();
}

void VRPlayerButton::OnEnable() { BlockForAMoment(); }

void VRPlayerButton::BlockForAMoment() {
    if (!button) return;
    button->SetInteractable(false);
    tween::Tweens& tweens = tween::Tweens::Shared();
    // Tagged per button: several buttons of one panel are enabled together.
    std::string tag = objectName() + INTERACTABLE_DELAY_ID;
    // A block that is still running is dropped, so being enabled and then used in quick succession
    // leaves one timer, counted from the later event.
    tweens.Kill(tag);
    engine::Ref<engine::Button> b = button;
    tweens.DelayedCall(INTERACTABLE_DELAY, [b] {
              if (b) b->SetInteractable(true);
          })
        .SetId(tag);
}

void VRPlayerButton::SetFill(float amount) {
    if (loadingImage) loadingImage->SetFillAmount(amount);
}

void VRPlayerButton::ScaleTo(const engine::Vector3& scale, const std::string& tag) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(tag);
    engine::Ref<engine::SceneObject> object(sceneObject());
    tweens.To<engine::Vector3>([object] { return object->transform().localScale(); },
                       [object](const engine::Vector3& s) { object->transform().SetLocalScale(s); }, scale, tweenDuration)
        .SetEase(tween::Ease::OutQuad)
        .SetId(tag)
        .SetTarget(Vantorel::UI::TweenTargetOf(transform()));
}

void VRPlayerButton::OnFocusStart(engine::RaycastHit) {
    if (!button || !button->interactable()) return;
    if (loadingImage) loadingImage->sceneObject()->SetActive(true);
    ScaleTo(scaleTo, objectName() + "scale");
}

void VRPlayerButton::OnFocusHeld(engine::RaycastHit) {
    // The check is repeated while the gaze rests here, so a button looked at during its block
    // starts charging when the block ends. A gaze that stays after a click therefore clicks again
    // after 1.5 seconds plus the dwell.
    if (!updateGazeReticle || !button || !button->interactable()) return;
    if (!AdvanceDwell(loadTime, currentLoadTime, engine::Time::deltaTime(), [this](float f) { SetFill(f); })) return;
    SetFill(1);
    OnFocusComplete();
}

void VRPlayerButton::OnFocusEnd(engine::RaycastHit) {
    if (updateGazeReticle) {
        currentLoadTime = 0;
        SetFill(0);
    }
    ScaleTo(engine::Vector3{1, 1, 1}, objectName() + "scalereset");
}

void VRPlayerButton::OnFrame() {
    bool goggles = BuildSetup::IsAvailable() && BuildSetup::Instance()->controlType() == ExperienceControlType::Goggles;
    // A non-zero charge means the gaze is on this button and has begun to load it, so a press
    // completes the dwell early on the button being looked at.
    if (goggles && currentLoadTime != 0 && PrimaryPointerPressedThisFrame()) OnFocusComplete();
}

void VRPlayerButton::OnFocusComplete() {
    // The click handler may close the panel or destroy this button, so the reference is tested
    // before any member is touched again.
    engine::Ref<VRPlayerButton> self(this);
    if (button) button->onClick.Invoke();
    if (self) ResetButton();
}

void VRPlayerButton::ResetButton() {
    currentLoadTime = 0;
    SetFill(0);
    BlockForAMoment();
}

// ---- VRPlayerOpenButton ----

void VRPlayerOpenButton::OnFirstFrame() {
    if (!button) button = GetComponent<engine::Button>();
}

void VRPlayerOpenButton::OnFocusStart(engine::RaycastHit) {
    if (VRReticle::IsAvailable()) VRReticle::Instance()->ActivateReticle();
    if (onFocusStart && button) button->onClick.Invoke();
}

void VRPlayerOpenButton::OnFocusEnd(engine::RaycastHit) {
    if (!onFocusStart && button) button->onClick.Invoke();
}

}  // namespace app
