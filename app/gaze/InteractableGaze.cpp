/*
 * Drives a scale tween from focus: InteractableGaze stops whatever runs, so the latest focus
 * change wins, while InteractableMenu ignores a call that arrives during a running tween.
 */
#include "app/gaze/InteractableGaze.h"

namespace app {

void InteractableGaze::ResetInteractable() {
    if (!tweener) return;
    tweener->StopTween();
    tweener->SetToBeginning();
}

void InteractableGaze::OnFirstFrame() { ResetInteractable(); }

void InteractableGaze::OnFocusStart(engine::RaycastHit) {
    if (tweener) {
        tweener->StopTween();
        tweener->PlayForward();
    }
    // Kept outside the tweener test, so the sound is requested even with no tweener set.
    if (interactableSound) interactableSound->PlayEntryAudio();
}

void InteractableGaze::OnFocusEnd(engine::RaycastHit) {
    if (!tweener) return;
    tweener->StopTween();
    tweener->PlayBackward();
}

void InteractableMenu::FocusStart() {
    if (tweener && !tweener->isPlaying()) tweener->PlayForward();
}

void InteractableMenu::FocusEnd() {
    if (tweener && !tweener->isPlaying()) tweener->PlayBackward();
}

}  // namespace app
