/*
 * Forwards gaze focus to the animator; with no anim set, the triggers are skipped.
 */
#include "app/gaze/AnimationFocusButton.h"

namespace app {

void AnimationFocusButton::OnFocusStart(engine::RaycastHit) {
    if (anim) anim->SetTrigger("Turn On");
}

void AnimationFocusButton::OnFocusEnd(engine::RaycastHit) {
    if (anim) anim->SetTrigger("Turn Off");
}

void AnimationFocusButton::ResetButton() {
    // The idle state is played only in an active hierarchy; the base reset runs either way.
    if (anim && anim->sceneObject()->activeInHierarchy()) anim->Play("Button Idle Off", 0, 0.f);
    GazeButton::ResetButton();
}

}  // namespace app
