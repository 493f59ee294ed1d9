/*
 * Forwards the panel's button clicks to the video manager and shows either the play or the pause
 * button. The click handlers stay bound from creation to destruction, not just while the panel is
 * enabled.
 */
#include "app/video/VideoPlayerControls.h"

namespace app {

void VideoPlayerControls::OnCreate() {
    if (!videoPlayerManager) videoPlayerManager = GetComponentInParent<VRVideoPlayerManager>(true);
    BindButtons(true);
}

void VideoPlayerControls::OnDestroy() { BindButtons(false); }

void VideoPlayerControls::BindButtons(bool bind) {
    auto wire = [&](engine::Ref<engine::Button>& button, void (VideoPlayerControls::*handler)()) {
        if (button) button->onClick.Register(bind, this, handler);
    };
    wire(playButton, &VideoPlayerControls::PlayClicked);
    wire(pauseButton, &VideoPlayerControls::PauseClicked);
    wire(skipForward, &VideoPlayerControls::SkipForwardClicked);
    wire(skipBackward, &VideoPlayerControls::SkipBackwardClicked);
}

// Playback may have changed while the panel was hidden, so the visible button is taken from the
// player again. Without a manager, play is shown.
void VideoPlayerControls::OnEnable() { ShowPlay(!videoPlayerManager || videoPlayerManager->IsPaused()); }

void VideoPlayerControls::ShowPlay(bool showPlay) {
    if (playButton) playButton->sceneObject()->SetActive(showPlay);
    if (pauseButton) pauseButton->sceneObject()->SetActive(!showPlay);
}

void VideoPlayerControls::PlayClicked() {
    if (videoPlayerManager) videoPlayerManager->Play();
    // The buttons swap on the click itself, without waiting for the player to report its new
    // state.
    ShowPlay(false);
}

void VideoPlayerControls::PauseClicked() {
    if (videoPlayerManager) videoPlayerManager->Pause();
    ShowPlay(true);
}

void VideoPlayerControls::SkipForwardClicked() {
    if (videoPlayerManager) videoPlayerManager->SkipForward();
}

void VideoPlayerControls::SkipBackwardClicked() {
    if (videoPlayerManager) videoPlayerManager->SkipBackward();
}

}  // namespace app
