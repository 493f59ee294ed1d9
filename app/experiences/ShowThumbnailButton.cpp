/*
 * Drives one video player through open, wait, play and unload as the gaze comes and goes.
 * OnFocusStart prepares the player and starts WaitToPlay, which polls once a frame; OnFocusEnd
 * stops the polling and resets. Each routine empties its own handle once its wait is over.
 */
#include "app/experiences/ShowThumbnailButton.h"

#include "VantorelUtils/Memory.h"

namespace app {

void ShowThumbnailButton::OnFocusStart(engine::RaycastHit) {
    // With the preview already set on the player, a pending end-of-frame clear is stopped, since
    // it would replace the preview with an empty path.
    if (thumbnailMedia && thumbnailMedia->VideoPath() == PreviewPath()) StopRoutine(waitToClearRoutine);
    else if (thumbnailMedia) thumbnailMedia->OpenVideoFromFile(thumbnailLocation, PreviewPath(), false);
    StartWaitToPlay();
}

void ShowThumbnailButton::OnFocusEnd(engine::RaycastHit) {
    StopWaitToPlay();
    ResetButton();
}

void ShowThumbnailButton::StartWaitToPlay() {
    if (!IsRunning(waitToPlayRoutine)) waitToPlayRoutine = StartRoutine(WaitToPlay());
}

void ShowThumbnailButton::StopWaitToPlay() { StopRoutine(waitToPlayRoutine); }

engine::Routine ShowThumbnailButton::WaitToPlay() {
    for (;;) {
        if (thumbnailMedia && thumbnailMedia->CanPlay()) {
            waitToPlayRoutine = {};
            thumbnailMedia->Play();
            if (thumbnailVisual) thumbnailVisual->SetActive(true);
            if (thumbnailScaler) {
                // Rewinding first makes the scale-up run from its start even if an earlier one was
                // cut short.
                thumbnailScaler->SetToBeginning();
                thumbnailScaler->PlayForward();
            }
            co_return;
        }
        co_await engine::EndOfFrame{};
    }
}

void ShowThumbnailButton::ResetButton() {
    StopWaitToPlay();
    if (thumbnailMedia) {
        thumbnailMedia->Stop();
        thumbnailMedia->OpenVideoFromFile(video::FileLocation::StreamingAssets, "", false);
    }
    if (thumbnailScaler) {
        thumbnailScaler->StopTween();
        thumbnailScaler->SetToBeginning();
    }
    if (thumbnailVisual) thumbnailVisual->SetActive(false);
}

void ShowThumbnailButton::DeactivateObject() {
    ResetButton();
    if (thumbnailVisual) thumbnailVisual->SetActive(false);
    if (!thumbnailMedia) return;
    thumbnailMedia->Stop();
    thumbnailMedia->Seek(0);
    StopRoutine(waitToClearRoutine);
    // The clear routine starts only while the object is active in the hierarchy; ResetButton above
    // has already opened the empty path in either case.
    if (sceneObject()->activeInHierarchy()) waitToClearRoutine = StartRoutine(ClearAtEndOfFrame());
}

engine::Routine ShowThumbnailButton::ClearAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    waitToClearRoutine = {};
    if (thumbnailMedia) thumbnailMedia->OpenVideoFromFile(video::FileLocation::StreamingAssets, "", false);
    Vantorel::Utils::Memory::Clear();
}

}  // namespace app
