/*
 * Ties a click animation to the controller on the same object. While enabled it listens to
 * onAnimate, and the derived animation calls InvokeButtonClick at its end to send the click on.
 */
#include "VantorelUI/ButtonAnimationBase.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void ButtonAnimationBase::OnCreate() { GetRequiredComponents(); }

void ButtonAnimationBase::OnEnable() {
    if (selectableEventController)
        selectableEventController->onAnimate.Register(true, this, &ButtonAnimationBase::AnimateButton);
}

void ButtonAnimationBase::OnDisable() {
    if (selectableEventController)
        selectableEventController->onAnimate.Remove(this, &ButtonAnimationBase::AnimateButton);
}

void ButtonAnimationBase::GetRequiredComponents() {
    selectableEventController = GetComponent<SelectableEventController>();
    if (selectableEventController) selectableEventController->animateButton = true;
}

void ButtonAnimationBase::InvokeButtonClick() {
    // With performClickAfter false the animation still plays, but no click follows from here.
    if (performClickAfter && selectableEventController) selectableEventController->InvokeClick(false);
}

}  // namespace Vantorel::UI
