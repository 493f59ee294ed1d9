/*
 * Plays the first-run video and then hands control back to the menu. PlayOpeningVideo sets
 * `playing`, which lets OnFrame react to the first press by revealing the skip button. The
 * player's finished event ends in FinishOpeningVideo, which resets the skip controls, releases the
 * video and starts the next stage.
 */
#include "app/menu/OpeningVideo.h"

#include "app/core/BuildSetup.h"
#include "app/gaze/GazeDwell.h"
#include "app/menu/MenuManager.h"
#include "app/screens/MenuUIController.h"

namespace app {

void OpeningVideo::OnCreate() {
    ResetOpeningVideo();
    if (openingMedia) openingMedia->Events().Add(this, &OpeningVideo::PlayerEvent);
}

void OpeningVideo::OnDestroy() {
    if (openingMedia) openingMedia->Events().Clear();
}

// Stops both tweens before rewinding them, so neither moves the skip controls afterwards. It
// serves at creation and again when the video finishes.
void OpeningVideo::ResetOpeningVideo() {
    if (skipCanvasPositionTween) {
        skipCanvasPositionTween->StopTween();
        skipCanvasPositionTween->SetToBeginning();
    }
    if (skipCanvasAlphaTween) {
        skipCanvasAlphaTween->StopTween();
        skipCanvasAlphaTween->SetToBeginning();
    }
    skipButtonActive = false;
    if (skipButton) skipButton->SetEnabled(false);
    if (openingUI) openingUI->SetActive(false);
}

void OpeningVideo::PlayOpeningVideo() {
    // Without a player no finished event would arrive, so the hand-over happens directly.
    if (!openingMedia) {
        FinishOpeningVideo();
        return;
    }
    openingMedia->Play();
    if (openingUI) openingUI->SetActive(true);
    playing = true;
}

void OpeningVideo::OnFrame() {
    // skipButtonActive makes the reveal happen once per playback; later presses are left to the
    // button itself.
    if (!playing || skipButtonActive || !PrimaryPointerPressedThisFrame()) return;
    if (skipCanvasPositionTween) {
        skipCanvasPositionTween->SetToBeginning();
        skipCanvasPositionTween->PlayForward();
    }
    if (skipCanvasAlphaTween) skipCanvasAlphaTween->PlayForward();
    if (skipButton) skipButton->SetEnabled(true);
    skipButtonActive = true;
}

void OpeningVideo::PlayerEvent(video::MediaPlayer*, video::MediaPlayerEvent event, video::ErrorCode) {
    if (event == video::MediaPlayerEvent::FinishedPlaying) FinishOpeningVideo();
}

void OpeningVideo::FinishOpeningVideo() {
    // Cleared first, so a press after the end cannot reveal the skip button again.
    playing = false;
    ResetOpeningVideo();
    if (openingMedia) {
        openingMedia->Stop();
        openingMedia->CloseVideo();
        openingMedia->ClearVideoPath();
    }
    // The onboarding screens end with the choice of a control type (the menu's
    // ChooseExperienceControlType); without them the menu starts at once in the current one.
    if (manager) manager->PlayUIMusic();
    if (MenuUIController::IsAvailable()) MenuUIController::Instance()->OpeningVideoFinished();
    else if (manager) manager->ChooseExperienceControlType(BuildSetup::Instance()->controlType());
}

}  // namespace app
