/*
 * Runs the video experience, from opening a file to moving on to another experience. OpenVideo
 * hands the path to the player and starts a routine that polls until playback is possible; player
 * events then drive the buffering indicator, and an end or an error leads to FinishExperience,
 * which asks the application manager for the next experience. The path, location and packings must
 * be in place before opening. Play, pause, stop and skip raise events for listeners such as the
 * time line.
 */
#include "app/video/VRVideoPlayerManager.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/gaze/VRReticle.h"
#include "app/server/ErrorHandler.h"
#include "app/video/MiniMenuGutter.h"
#include "platform/tween.h"

#include <algorithm>
#include <cctype>

namespace app {

void VRVideoPlayerManager::SetVideoData(const std::string& videoPath, video::FileLocation location,
                                        video::StereoPacking stereoPacking, video::AlphaPacking alphaPacking) {
    currentVideoPath = videoPath;
    currentLocation = location;
    currentStereoPacking = stereoPacking;
    currentAlphaPacking = alphaPacking;
    // Old labels are cleared here, so callers set new details afterwards.
    SetVideoDetails("", "");
}

void VRVideoPlayerManager::SetVideoDetails(const std::string& title, const std::string& location) {
    if (videoTitleLabel) videoTitleLabel->text = title;
    if (videoLocationLabel) videoLocationLabel->text = location;
}

VRVideoPlayerManager* VRVideoPlayerManager::Registered() {
    // The cast yields null when the listed experience is of another class.
    return dynamic_cast<VRVideoPlayerManager*>(CheckActiveList(Experience::VRVideoPlayer));
}

bool VRVideoPlayerManager::IsBlankPath(const std::string& path) {
    // An empty path counts as blank, and the unsigned parameter matters: std::isspace is undefined
    // for negative char values.
    return std::all_of(path.begin(), path.end(), [](unsigned char c) { return std::isspace(c); });
}

bool VRVideoPlayerManager::IsPaused() const { return media && media->IsPaused(); }

// ---- life ----

void VRVideoPlayerManager::OnCreate() {
    if (media) {
        media->Events().Clear();
        media->Events().Add(this, &VRVideoPlayerManager::OnVideoEvent);
    }
    ExperienceManager::OnCreate();
}

void VRVideoPlayerManager::OnDisable() { StopWaitRoutine(); }

void VRVideoPlayerManager::OnDestroy() {
    StopWaitRoutine();
    // Left registered, the player could call a destroyed manager.
    if (media) media->Events().Clear();
}

void VRVideoPlayerManager::OpenExperience() {
    ExperienceManager::OpenExperience();
    SetActiveExperience();
    MiniMenuGutter::Get().Show(false);
    sceneObject()->SetActive(true);
    // Addresses come from video_URL, other locations from the path given to SetVideoData.
    const std::string& path = currentLocation == video::FileLocation::AbsolutePathOrUrl ? video_URL : currentVideoPath;
    OpenVideo(path, currentLocation, currentStereoPacking, currentAlphaPacking);
    SetBufferingUI(true);
    if (phoneVideoDisplay) phoneVideoDisplay->SetActive(usingFlatVideo);
}

void VRVideoPlayerManager::CleanupExperience() {
    StopVideo();
    sceneObject()->SetActive(false);
    // SetBufferingUI touches only the indicator of the present control type, which may have
    // changed since, so both are hidden.
    if (vrBufferingUI) vrBufferingUI->SetActive(false);
    if (phoneBufferingUI) phoneBufferingUI->SetActive(false);
    ExperienceManager::CleanupExperience();
    usingFlatVideo = false;
    if (phoneVideoDisplay) phoneVideoDisplay->SetActive(false);
}

void VRVideoPlayerManager::CloseExperience() {
    CleanupExperience();
    ExperienceManager::CloseExperience();
}

void VRVideoPlayerManager::PlayOnlineVideo() {
    OpenVideo(video_URL, video::FileLocation::AbsolutePathOrUrl, currentStereoPacking, currentAlphaPacking);
}

// ---- the player ----

void VRVideoPlayerManager::OpenVideo(const std::string& path, video::FileLocation location,
                                     video::StereoPacking stereoPacking, video::AlphaPacking alphaPacking) {
    if (!media) return;
    // The media folder's keeper stops every listener when a video finishes; listen again.
    media->Events().Register(true, this, &VRVideoPlayerManager::OnVideoEvent);
    media->SetAlphaPacking(alphaPacking);
    media->SetStereoPacking(stereoPacking);
    if (!media->OpenVideoFromFile(location, path, false)) {
        // The open may be part of the application manager's switch: leave once it is done.
        StartRoutine(FailAfterThisFrame());
        return;
    }
    // A second open during the wait shares the running routine, so Play isn't called by two of
    // them.
    if (!IsRunning(waitToPlayRoutine)) waitToPlayRoutine = StartRoutine(WaitToPlay());
}

engine::Routine VRVideoPlayerManager::FailAfterThisFrame() {
    co_await engine::NextFrame{};
    FailVideo("the player refused to open it");
}

void VRVideoPlayerManager::FailVideo(const char* why) {
    engine::Log::Warning("Video {} not played: {}", currentVideoPath, why);
    ErrorHandler::OnShowErrorEvent().Invoke(0, VIDEO_FAILED_MESSAGE);
    FinishExperience();
}

engine::Routine VRVideoPlayerManager::WaitToPlay() {
    for (;;) {
        co_await engine::EndOfFrame{};
        if (media && media->CanPlay()) {
            // Cleared before Play, so a listener that opens another video finds no wait running
            // and starts its own.
            waitToPlayRoutine = {};
            Play();
            co_return;
        }
    }
}

void VRVideoPlayerManager::StopWaitRoutine() {
    if (IsRunning(waitToPlayRoutine)) StopRoutine(waitToPlayRoutine);
    waitToPlayRoutine = {};
}

void VRVideoPlayerManager::StopVideo() {
    if (media) {
        media->Stop();
        media->CloseVideo();
        media->ClearVideoPath();
    }
    // Raised even without a player, so listeners can stop their own timers.
    onVideoStopped.Invoke();
}

void VRVideoPlayerManager::OnVideoEvent(video::MediaPlayer*, video::MediaPlayerEvent et, video::ErrorCode) {
    using E = video::MediaPlayerEvent;
    switch (et) {
        case E::ReadyToPlay: {
            // The delayed call may run after this manager is gone, hence the checked reference in
            // place of `this`. WaitToPlay may also have played by then, so one opening can raise
            // onVideoPlay twice.
            engine::Ref<VRVideoPlayerManager> self(this);
            tween::Tweens::Shared().DelayedCall(READY_PLAY_DELAY, [self] {
                if (self) self->Play();
            });
            onVideoStartedPlaying.Invoke();
            break;
        }
        case E::Started:
        case E::Unstalled:
        case E::FinishedBuffering: SetBufferingUI(false); break;
        case E::Stalled:
        case E::StartedBuffering: SetBufferingUI(true); break;
        case E::FinishedPlaying: FinishExperience(); break;
        case E::Error: FailVideo("it could not be opened or decoded"); break;
        default: break;
    }
}

void VRVideoPlayerManager::SetBufferingUI(bool show) {
    // Without BuildSetup the phone indicator is used.
    bool goggles = BuildSetup::IsAvailable() && BuildSetup::Instance()->controlType() == ExperienceControlType::Goggles;
    const engine::Ref<engine::SceneObject>& indicator = goggles ? vrBufferingUI : phoneBufferingUI;
    if (indicator) indicator->SetActive(show);
}

// ---- controls ----

void VRVideoPlayerManager::Play() {
    // A paused player is accepted too, so this also serves as resume; otherwise nothing is raised.
    if (!media || !(media->CanPlay() || media->IsPaused())) return;
    media->Play();
    onVideoPlay.Invoke();
}

void VRVideoPlayerManager::Pause() {
    if (media) media->Pause();
    onVideoPaused.Invoke();
}

void VRVideoPlayerManager::SkipForward() {
    if (!media) return;
    // The seek comes before the event because the time line reads the player's time in its
    // handler.
    media->Seek(media->CurrentTimeMs() + VIDEO_SKIP_AMOUNT);
    onVideoSkipped.Invoke();
}

void VRVideoPlayerManager::SkipBackward() {
    if (!media) return;
    media->Seek(media->CurrentTimeMs() - VIDEO_SKIP_AMOUNT);
    onVideoSkipped.Invoke();
}

void VRVideoPlayerManager::FinishExperience() {
    if (!AppManager::IsAvailable()) return;
    MiniMenuGutter::Get().Show(true);
    using State = VRReticle::ReticleExperienceState;
    // Only the two anatomy experiences are returned to: Anatomy_Shark is opened again with the
    // Anatomy reticle, while any other value leads to Menu.
    const bool anatomy = returnExperience == Experience::Anatomy_Humpback || returnExperience == Experience::Anatomy_Shark;
    if (VRReticle::IsAvailable()) VRReticle::Instance()->SetReticleExperience(anatomy ? State::Anatomy : State::Menu);
    AppManager::Instance()->OpenExperience(anatomy ? returnExperience : Experience::Menu);
}

}  // namespace app
