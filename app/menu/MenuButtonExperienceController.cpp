/*
 * Passes resets from the panel on to its load button, and records the visited state while putting
 * the overlay into its final look.
 */
#include "app/menu/MenuButtonExperienceController.h"

#include "app/menu/ExperienceLoadButton.h"
#include "platform/tween.h"

namespace app {

void MenuButtonExperienceController::ResetButton() {
    if (experienceButton) experienceButton->ResetButton();
}

void MenuButtonExperienceController::SetButtonState(ExperienceButtonState state) {
    currentState = state;
    if (state == ExperienceButtonState::Visited && visitedImageOverlay) {
        // A fade still running on this overlay would overwrite the alpha set below.
        tween::Tweens::Shared().Kill(visitedImageOverlay.get());
        visitedImageOverlay->color.a = 0.75f;
    }
}

}  // namespace app
