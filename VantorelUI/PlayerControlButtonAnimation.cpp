/*
 * PlayAnimation rewinds both tweeners, plays them forward and starts a routine that later plays
 * the alpha backward. Stopping first means a repeated call restarts the wait, so an earlier
 * routine cannot fade out the new run.
 */
#include "VantorelUI/PlayerControlButtonAnimation.h"

namespace Vantorel::UI {

void PlayerControlButtonAnimation::PlayAnimation() {
    StopAnimation();
    if (positionMovement) {
        positionMovement->SetToBeginning();
        positionMovement->PlayForward();
    }
    if (alphaFader) {
        alphaFader->SetToBeginning();
        alphaFader->PlayForward();
    }
    animationRoutine = StartRoutine(FadeOutAfterDelay());
}

void PlayerControlButtonAnimation::StopAnimation() {
    if (animationRoutine) StopRoutine(animationRoutine);
    animationRoutine = {};
    if (positionMovement) {
        positionMovement->Pause();
        positionMovement->SetToBeginning();
    }
    if (alphaFader) {
        alphaFader->Pause();
        alphaFader->SetToBeginning();
    }
}

engine::Routine PlayerControlButtonAnimation::FadeOutAfterDelay() {
    co_await engine::Seconds{waitDelay};
    // The wait is over, so the handle is cleared and a later StopAnimation does not try to stop
    // this routine.
    animationRoutine = {};
    if (alphaFader) alphaFader->PlayBackward();
}

}  // namespace Vantorel::UI
