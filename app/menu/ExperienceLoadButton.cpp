/*
 * Completion can come from a full dwell, from a press while the gaze is on the button, or from a
 * click in Phone mode; all three end in OnFocusComplete. That method resets the button and calls
 * the virtual LoadExperience, where each subclass opens its own content after the base has reset
 * the thumbnail. The flag stillWithin then blocks a second completion, and losing the gaze clears
 * it.
 */
#include "app/menu/ExperienceLoadButton.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/gaze/GazeDwell.h"
#include "app/menu/OpenProvidedExperience.h"
#include "app/server/ErrorHandler.h"
#include "app/server/TidewanderServer.h"
#include "app/video/VRVideoPlayerManager.h"

namespace app {

void ExperienceLoadButton::SetIsWithin(bool within) {
    isWithin_ = within;
    if (!within) stillWithin = false;
}

void ExperienceLoadButton::OnFocusStart(engine::RaycastHit) {
    SetIsWithin(true);
    if (experienceAudioController) experienceAudioController->PlaySelectionAudio();
    if (loadingImage) loadingImage->sceneObject()->SetActive(true);
    isLoading = true;
}

void ExperienceLoadButton::OnFocusHeld(engine::RaycastHit) {
    // With updateGazeReticle off the dwell never advances, and only a press or a click can
    // complete the button.
    if (stillWithin || !updateGazeReticle) return;
    if (AdvanceDwell(loadTime, currentLoadTime, engine::Time::deltaTime(),
                     [this](float p) { UpdateProgressBar(p); })) {
        OnFocusComplete();
        // Completion has just emptied the bar through ResetButton, so it is filled again to show
        // the dwell as done.
        UpdateProgressBar(1.f);
    }
}

void ExperienceLoadButton::OnFocusEnd(engine::RaycastHit) {
    if (updateGazeReticle) {
        currentLoadTime = 0;
        UpdateProgressBar(0.f);
        if (experienceAudioController) experienceAudioController->StopAudio();
    }
    isLoading = false;
    ResetButton();
    SetIsWithin(false);
}

void ExperienceLoadButton::OnFrame() {
    // ResetButton clears isLoading during completion, so a further press under the same gaze does
    // not complete it twice.
    if (isWithin_ && isLoading && PrimaryPointerPressedThisFrame()) {
        OnFocusComplete();
        UpdateProgressBar(1.f);
    }
}

void ExperienceLoadButton::OnPointerClick(engine::PointerEventData&) {
    const bool phone = BuildSetup::IsAvailable() && BuildSetup::Instance()->controlType() == ExperienceControlType::Phone;
    // A tap with the gaze on the button may already have completed it in OnFrame; stillWithin then
    // keeps the click of that same tap from opening it again.
    if (!phone || stillWithin) return;
    engine::Ref<ExperienceLoadButton> self = this;
    clicked_ = true;
    OnFocusComplete();
    if (!self) return;
    clicked_ = false;
    // Spent only until the gaze leaves: without the gaze on it, the next tap opens it again.
    if (!isWithin_) stillWithin = false;
}

void ExperienceLoadButton::OnFocusComplete() {
    // Click handlers and the load may destroy this button, so the reference is tested after each
    // of them before members are touched.
    engine::Ref<ExperienceLoadButton> self = this;
    if (button && !clicked_) button->onClick.Invoke();
    if (!self) return;
    if (experienceAudioController) experienceAudioController->PlayConfirmedAudio();
    ResetButton();
    if (buttonController) {
        buttonController->SetButtonState(ExperienceButtonState::Visited);
        buttonController->ResetButton();
    }
    LoadExperience();
    if (self) stillWithin = true;
}

void ExperienceLoadButton::ResetButton() {
    currentLoadTime = 0;
    UpdateProgressBar(0.f);
    isLoading = false;
}

void ExperienceLoadButton::UpdateProgressBar(float normalisedPercentage) {
    if (loadingImage) loadingImage->SetFillAmount(normalisedPercentage);
}

void ExperienceLoadButton::LoadExperience() {
    if (thumbnailDisplay) thumbnailDisplay->ResetButton();
}

void ExperienceLoadButton_Interactive::LoadExperience() {
    ExperienceLoadButton::LoadExperience();
    OpenProvidedExperience(experience);
}

void ExperienceLoadQuiz::LoadExperience() {
    ExperienceLoadButton::LoadExperience();
    engine::Ref<ExperienceLoadQuiz> self = this;
    OpenProvidedExperience(experience);
    if (!self || !quizAssigner) return;
    quizAssigner->QuizData = quizToLoad;
    quizAssigner->QuizName = quizToLoad ? quizToLoad->QuizName() : std::string();
}

void ExperienceLoadButton_Video::LoadExperience() {
    ExperienceLoadButton::LoadExperience();
    // The player gets the video's data and its return to the menu even when the path is blank;
    // only the request and the opening depend on the path.
    if (VRVideoPlayerManager* player = VRVideoPlayerManager::Registered()) {
        player->SetVideoData(videoPath, videoLocation, stereoPacking, alphaPacking);
        if (thumbnailDetails) player->SetVideoDetails(thumbnailDetails->experienceTitle, thumbnailDetails->experienceLocation);
        player->SetReturnExperience(Experience::Menu);
    }
    if (VRVideoPlayerManager::IsBlankPath(videoPath)) return;
    // The answer may arrive after the menu has gone, so the callback holds a reference to test
    // instead of a bare pointer.
    engine::Ref<ExperienceLoadButton_Video> self = this;
    TidewanderServer::GetVideoURL(
        videoPath, VRVideoPlayerManager::VIDEO_EXPIRY_TIME,
        [self](const platform::HttpResponsePtr& response, bool success, const ServerData& data, int errorCode) {
            // Tested before the button's existence, so a failed request is reported even if the
            // button has gone.
            if (!success) {
                ErrorHandler::HandleErrorMessageResponse(errorCode, response);  // 12002 when none came
                return;
            }
            if (!self) return;
            if (const auto* url = std::get_if<URLData>(&data)) self->videoURL = url->url;
            VRVideoPlayerManager* player = VRVideoPlayerManager::Registered();
            if (!player || !AppManager::IsAvailable()) return;
            player->SetVideo_URL(self->videoURL);
            // The control type is read when the answer arrives, not at completion: a switch to
            // goggles during the request gives the sphere even with flatVideo set.
            player->SetUsingFlatVideo(self->flatVideo && BuildSetup::CurrentControlType() == ExperienceControlType::Phone);
            AppManager::Instance()->OpenExperience(Experience::VRVideoPlayer);
        });
}

}  // namespace app
