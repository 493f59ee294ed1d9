/*
 * Turns a completed gaze into an action: an animation on the model, a return to the menu, a video
 * or a timed extra button. The video button hands the stream's details to the player, asks the
 * server for an address and opens the player when the address arrives. The label line is a chain
 * of routines, FillLine, DisplayButton and CloseLine, and isAnimating keeps a new look from
 * restarting the chain midway.
 */
#include "app/experiences/AnatomyButtons.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/experiences/AnatomyManager.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/MiniMenuController.h"
#include "app/server/ErrorHandler.h"
#include "app/server/TidewanderServer.h"
#include "app/video/VRVideoPlayerManager.h"

#include <fmt/format.h>

namespace app {

// ---- hotspot ----

bool AnatomyButton::IsLoading() const { return !Animating() && loadingImage; }
bool AnatomyButton::CanDwell() const { return updateGazeReticle && !Animating(); }

void AnatomyButton::OnFocusComplete() {
    // The menu is asked for first; the reset and the animation follow for close buttons as well.
    if (isCloseButton && anatomyManager) anatomyManager->ReturnToMenu();
    ResetButton();
    StartAnimation();
}

void AnatomyButton::StartAnimation() {
    ResetButton();
    // A running animation is left to finish, and without an animationEvent nothing is played.
    if (!animationEvent || animationEvent->isAnimating) return;
    animationEvent->isAnimating = true;
    if (!animator) return;
    animator->Play(animationToPlay);
    engine::Log::Info("Hotspot {}: its part swells and says its line", animationToPlay);
}

// ---- exit ----

void AnatomyExitButton::OnFocusComplete() {
    ResetButton();
    if (anatomyExperience) anatomyExperience->ReturnToMenu();
}

// ---- video ----

std::string AnatomyVideoButton::VideoFileName(const std::string& videoPath, ExperienceControlType controlType) {
    // For example, "reef" becomes "reef_360.m3u8" for Goggles and "reef_Flat.m3u8" for any other
    // control type.
    return fmt::format("{0}{1}{2}", videoPath, controlType == ExperienceControlType::Goggles ? VR_SUFFIX : FLAT_SUFFIX,
                       FILETYPE);
}

void AnatomyVideoButton::SetIsWithin(bool within) {
    isWithin = within;
    // Leaving re-arms the button: CanDwell refuses while stillWithin is set, so the next visit can
    // fire again.
    if (!within) stillWithin = false;
}

void AnatomyVideoButton::OnFocusStart(engine::RaycastHit hit) {
    isWithin = true;
    ImageDwellButton::OnFocusStart(hit);
}

void AnatomyVideoButton::OnFocusEnd(engine::RaycastHit hit) {
    ImageDwellButton::OnFocusEnd(hit);
    SetIsWithin(false);
}

void AnatomyVideoButton::OnTapped() {
    // A tap counts while the gaze is on the button; it skips the dwell and fires at once, even if
    // this visit has already fired.
    if (!isWithin) return;
    engine::Ref<AnatomyVideoButton> self = this;
    OnFocusComplete();
    // OnFocusComplete has just emptied the image, so filling it must come afterwards. The
    // reference covers the button being destroyed in between.
    if (self && loadingImage) loadingImage->SetFillAmount(1);
}

void AnatomyVideoButton::OnFocusComplete() {
    engine::Ref<AnatomyVideoButton> self = this;
    ResetButton();
    StartVideoPlayer();
    if (self) stillWithin = true;
}

void AnatomyVideoButton::ResetButton() {
    currentLoadTime = 0;
    if (loadingImage) loadingImage->SetFillAmount(0);
    isLoading = false;
}

void AnatomyVideoButton::StartVideoPlayer() {
    // The same suffixed name serves the player's details and the server request, so both refer to
    // one variant of the video.
    const std::string path = VideoFileName(videoPath, BuildSetup::CurrentControlType());
    SetVideoPlayerDetails(path);
    SetVideoStreamURL(path);
}

void AnatomyVideoButton::SetVideoPlayerDetails(const std::string& filePath) {
    videoPlayer = VRVideoPlayerManager::Registered();
    // Without a registered player the details are skipped here, and the request's callback looks
    // for a player again.
    if (!videoPlayer) return;
    videoPlayer->SetUsingFlatVideo(BuildSetup::CurrentControlType() == ExperienceControlType::Phone);
    videoPlayer->SetVideoData(filePath, videoLocation, stereoPacking, alphaPacking);
    videoPlayer->SetVideoDetails("", "");
    videoPlayer->SetReturnExperience(experienceType);
}

void AnatomyVideoButton::SetVideoStreamURL(const std::string& videoURL) {
    if (VRVideoPlayerManager::IsBlankPath(videoURL)) return;
    // The answer comes later, when the scene may be gone; the reference lets the callback find out
    // whether the button still exists.
    engine::Ref<AnatomyVideoButton> self = this;
    TidewanderServer::GetVideoURL(
        videoURL, VRVideoPlayerManager::VIDEO_EXPIRY_TIME,
        [self](const platform::HttpResponsePtr& response, bool success, const ServerData& data, int) {
            if (!success) {
                ErrorHandler::HandleError(response);
                return;
            }
            if (!AppManager::IsAvailable()) return;
            const auto* address = std::get_if<URLData>(&data);
            // Looked up afresh, because the player registered at the time of the request may have
            // been replaced or removed.
            VRVideoPlayerManager* player = VRVideoPlayerManager::Registered();
            if (!address || !player) return;
            player->SetVideo_URL(address->url);
            if (self) self->InitialiseVideoExperience();
        });
}

void AnatomyVideoButton::InitialiseVideoExperience() {
    // The reticle and the mini menu are switched over before the player experience opens.
    if (VRReticle::IsAvailable()) VRReticle::Instance()->SetReticleExperience(VRReticle::ReticleExperienceState::Other);
    if (MiniMenuController::IsAvailable()) MiniMenuController::Instance()->DisableUI();
    if (AppManager::IsAvailable()) AppManager::Instance()->OpenExperience(Experience::VRVideoPlayer);
}

// ---- label line ----

void AnatomyInitialiser::OnFocusStart(engine::RaycastHit hit) {
    if (isAnimating) return;  // the line is already running its course
    if (lineImage) lineImage->sceneObject()->SetActive(true);
    GazeButton::OnFocusStart(hit);
    // ResetButton clears isAnimating without stopping this routine, so an earlier fill may still
    // run; two fills would both advance currentLoadTime.
    StopRoutine(fillLine);
    fillLine = StartRoutine(FillLine());
}

engine::Routine AnatomyInitialiser::FillLine() {
    currentLoadTime = 0;
    // Leaves before isAnimating is set, so with the reticle updates off a look neither fills the
    // line nor blocks the next one.
    if (!updateGazeReticle) co_return;
    isAnimating = true;
    for (;;) {
        co_await engine::EndOfFrame{};
        // A loadTime of zero or less ends the loop before the division below, and the line is
        // filled at once.
        if (loadTime <= 0 || currentLoadTime >= loadTime) break;
        // Capped at loadTime: with loadTime 1 and frames of 0.4 s the fill goes 0.4, 0.8, 1, and
        // the next pass leaves the loop.
        currentLoadTime = std::min(currentLoadTime + engine::Time::deltaTime(), loadTime);
        SetFill(currentLoadTime / loadTime);
    }
    SetFill(1);
    // RestartUITimer may have started a display during the fill; left running, it would hide the
    // button too early.
    StopRoutine(runningTimer);
    runningTimer = StartRoutine(DisplayButton());
}

engine::Routine AnatomyInitialiser::DisplayButton() {
    // A close still under way would go on emptying the line while the button is shown.
    StopRoutine(closeLine);
    if (gazeButton) gazeButton->SetActive(true);
    co_await engine::Seconds{uiTimer};
    if (gazeButton) gazeButton->SetActive(false);
    closeLine = StartRoutine(CloseLine());
}

engine::Routine AnatomyInitialiser::CloseLine() {
    currentLoadTime = 0;
    // The line keeps its fill here, but the flag must still be cleared or later looks would be
    // ignored.
    if (!updateGazeReticle) {
        isAnimating = false;
        co_return;
    }
    for (;;) {
        co_await engine::EndOfFrame{};
        if (loadTime <= 0 || currentLoadTime >= loadTime) break;
        currentLoadTime = std::min(currentLoadTime + engine::Time::deltaTime(), loadTime);
        // The fill's mirror image: a quarter of the way through loadTime the line stands at 0.75.
        SetFill(1 - currentLoadTime / loadTime);
    }
    SetFill(0);
    isAnimating = false;
}

void AnatomyInitialiser::RestartUITimer() {
    StopRoutine(runningTimer);
    // The extension adds up and is kept for later displays: from 5, the first call waits 10
    // seconds and the second 15.
    uiTimer += 5;
    runningTimer = StartRoutine(DisplayButton());
}

void AnatomyInitialiser::OnFocusComplete() {
    GazeButton::OnFocusComplete();
    ResetButton();
}

void AnatomyInitialiser::ResetButton() {
    isAnimating = false;
    currentLoadTime = 0;
    SetFill(0);
}

void AnatomyInitialiser::SetFill(float fill) {
    if (lineImage) lineImage->SetFillAmount(fill);
}

}  // namespace app
