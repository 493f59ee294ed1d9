/*
 * A focus visit starts in OnFocusStart, which sets isLoading; from then on either a full dwell in
 * OnFocusHeld or a pointer press in OnFrame leads to OnFocusComplete. Completing clears isLoading,
 * so the other route cannot fire in the same visit. Leaving the button resets the dwell. The video
 * variant prepares the player first and then runs the same completion.
 */
#include "app/menu/OpenExperienceButton.h"

#include "app/core/AppManager.h"
#include "app/gaze/GazeDwell.h"
#include "app/menu/MiniMenuController.h"
#include "app/menu/OpenProvidedExperience.h"
#include "app/video/VRVideoPlayerManager.h"

namespace app {

void OpenExperienceButton::OnFocusStart(engine::RaycastHit hit) {
    if (thumbnailScaler) {
        thumbnailScaler->StopTween();
        thumbnailScaler->SetToBeginning();
        // A tweener on a hidden object is rewound but not played.
        if (thumbnailScaler->sceneObject()->activeInHierarchy()) thumbnailScaler->PlayForward();
    }
    isLoading = true;
    PlayClip(selectionProgress);
    AnimationFocusButton::OnFocusStart(hit);
}

void OpenExperienceButton::OnFocusHeld(engine::RaycastHit) {
    // With updateGazeReticle off, gazing does not complete the button and a pointer press is
    // needed.
    if (!updateGazeReticle || !isLoading) return;
    if (AdvanceDwell(loadTime, currentLoadTime, engine::Time::deltaTime(), [this](float p) { SetLoader(p); }))
        OnFocusComplete();
}

void OpenExperienceButton::OnFocusEnd(engine::RaycastHit hit) {
    isLoading = false;
    if (updateGazeReticle) {
        // A partial dwell is not kept: after 1.0 s of the default 1.5 s, looking away and back
        // starts again from 0.
        currentLoadTime = 0;
        SetLoader(0);
        if (audioSource) audioSource->Stop();
    }
    if (thumbnailScaler) {
        thumbnailScaler->StopTween();
        if (thumbnailScaler->sceneObject()->activeInHierarchy()) thumbnailScaler->PlayBackward();
    }
    AnimationFocusButton::OnFocusEnd(hit);
    ResetButton();
}

void OpenExperienceButton::OnFrame() {
    if (isLoading && PrimaryPointerPressedThisFrame()) OnFocusComplete();
}

void OpenExperienceButton::OnFocusComplete() {
    isLoading = false;  // completes once per visit
    // Opening an experience can tear down the menu scene, so the reference is checked again before
    // the visited mark is set.
    engine::Ref<OpenExperienceButton> self = this;
    if (AppManager::IsAvailable()) {
        if (thumbnail) thumbnail->StopWaitToPlay();
        PlayClip(selectionConfirmed);
        OpenProvidedExperience(experience);
    }
    if (self && currentState == ButtonState::NotVisited) SetButtonState(ButtonState::Visited);
}

void OpenExperienceButton::SetButtonState(ButtonState state) {
    currentState = state;
    // NotVisited just records the state and does not bring the alpha back.
    if (state == ButtonState::Visited && imageSprite) imageSprite->color.a = 0.1f;
}

// Clears loading progress and the preview but leaves currentState alone, so a visited button keeps
// its mark.
void OpenExperienceButton::ResetButton() {
    if (thumbnail) thumbnail->DeactivateObject();
    if (thumbnailScaler) {
        thumbnailScaler->StopTween();
        thumbnailScaler->SetToBeginning();
    }
    currentLoadTime = 0;
    SetLoader(0);
    isLoading = false;
    AnimationFocusButton::ResetButton();
}

void OpenExperienceButton::SetLoader(float fill) {
    if (reticle) reticle->UpdateReticleLoad(fill);
}

// One source plays both clips, so the confirmation sound replaces the progress sound.
void OpenExperienceButton::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!audioSource) return;
    audioSource->SetClip(clip);
    audioSource->Play();
}

// The player gets its video, titles and return target before the base call opens the experience.
// If no player is on the active list, this setup is skipped and OpenProvidedExperience logs the
// warning.
void OpenVRVideoButton::OnFocusComplete() {
    if (thumbnail) thumbnail->StopWaitToPlay();
    // No address is asked for here: a device path plays as it is, and an address plays
    // whatever the video experience last received.
    if (auto* player = dynamic_cast<VRVideoPlayerManager*>(ExperienceManager::CheckActiveList(Experience::VRVideoPlayer))) {
        player->SetVideoData(videoPath, videoLocation, stereoPacking, alphaPacking);
        if (thumbnailDetails) player->SetVideoDetails(thumbnailDetails->experienceTitle, thumbnailDetails->experienceLocation);
        player->SetReturnExperience(Experience::Menu);
    }
    if (MiniMenuController::IsAvailable()) MiniMenuController::Instance()->DisableUI();
    OpenExperienceButton::OnFocusComplete();
}

}  // namespace app
