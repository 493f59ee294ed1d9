/*
 * Drives a fill image with a tween as gaze events arrive and clicks the control when the fill is
 * full. OnGaze flips the gazing flag, registers for global clicks if allowed and starts the fuse.
 * Completing a run to full, by time or by InvokeClick, leads to ClickSelectable, which the button
 * and toggle versions override. The component itself is the tween id, so Kill and Complete can
 * find its fuse.
 */
#include "VantorelUI/GazeFuseButtons.h"

#include "VantorelUI/TweenTargets.h"

namespace Vantorel::UI {

void GazeBase::OnCreate() {
    GetRequiredComponents();
    SetFillAmount(defaultValue);
}

void GazeBase::GetRequiredComponents() {
    eventClickHandler = engine::SceneObject::FindObjectOfType<Events::EventClickHandler>();
}

void GazeBase::OnGaze(Events::GazePointerEventData&) {
    clicked = false;
    gazing = !gazing;
    if (allowInstantClick) SetClickRegistration(gazing);
    RunFuse(gazing);
}

void GazeBase::InvokeClick() {
    if (!allowInstantClick || clicked) return;
    // Further taps are dropped until the next gaze event or a reset clears this.
    clicked = true;
    tween::Tweens::Shared().Complete(this);
}

void GazeBase::SetFillAmount(float fill) {
    if (fuseImage) fuseImage->SetFillAmount(fill);
}

float GazeBase::CurrentFill() const { return fuseImage ? fuseImage->fillAmount() : 0.f; }

float GazeBase::GetDuration(float targetFill) const {
    const float fill = CurrentFill();
    // Scaling by the distance left keeps the pace even: with duration 2 and fill 0.25, running to
    // full takes 1.5 s and running back takes 0.5 s.
    if (fill == 0.f) return duration;
    return targetFill >= 1.f ? (1.f - fill) * duration : fill * duration;
}

void GazeBase::Reset() {
    // The fuse must end before the fill is set, or it would write over the default value.
    tween::Tweens::Shared().Kill(this);
    gazing = false;
    clicked = false;
    SetClickRegistration(false);
    SetFillAmount(defaultValue);
}

void GazeBase::OnDisable() {
    tween::Tweens::Shared().Kill(this);
    gazing = false;
    // A stale registration would click this control from a later tap and register it twice.
    SetClickRegistration(false);
    if (resetOnDisable) SetFillAmount(defaultValue);
}

void GazeBase::RunFuse(bool towardsFull) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(this);
    engine::Ref<engine::Image> image = fuseImage;
    const float target = towardsFull ? 1.f : 0.f;
    const float time = GetDuration(target);
    engine::Ref<GazeBase> self(this);
    auto fuse = tweens.To<float>([image] { return image ? image->fillAmount() : 0.f; },
                                 [image](const float& f) {
                                     if (image) image->SetFillAmount(f);
                                 },
                                 target, time)
                    .SetEase(tweenEasing)
                    .SetId(this)
                    .SetTarget(TweenTargetOf(this));
    // A run back to empty gets no callback, so looking away never clicks.
    if (towardsFull)
        fuse.OnComplete([self] {
            if (self) self->ClickSelectable();
        });
}

void GazeBase::SetClickRegistration(bool registered) {
    Events::EventClickHandler* handler = eventClickHandler.get();
    if (!handler) return;
    // Removing first keeps a repeated registration from listing this control twice.
    handler->RemoveGazeHandler(this);
    if (registered) handler->AddGazeHandler(this);
}

void GazeButton::GetRequiredComponents() {
    // The base finds the click handler; without this call a tap could not finish the fuse early.
    GazeBase::GetRequiredComponents();
    buttonEventController = GetComponent<ButtonEventController>();
}

void GazeButton::ClickSelectable() {
    if (buttonEventController) buttonEventController->InvokeClick(false);
}

void GazeToggle::GetRequiredComponents() {
    GazeBase::GetRequiredComponents();
    toggleEventController = GetComponent<ToggleEventController>();
}

void GazeToggle::ClickSelectable() {
    if (toggleEventController) toggleEventController->SwitchToggle();
}

}  // namespace Vantorel::UI
