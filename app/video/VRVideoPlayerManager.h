#pragma once
// The video experience: plays one video, streamed through a signed address or from a file on
// the device, on the sphere around the camera or on the flat display, shows the buffering
// indicator of the current control type while the player waits for data, and returns to the
// menu (or the anatomy scene it came from) when the video ends.
#include "app/core/ExperienceManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/Text.h"
#include "platform/video.h"

#include <string>

namespace app {

class VRVideoPlayerManager : public ExperienceManager {
public:
    // The lifetime address requests ask the server for, in seconds.
    static inline int VIDEO_EXPIRY_TIME = 600;
    // The skip step, in milliseconds.
    static constexpr int VIDEO_SKIP_AMOUNT = 15000;
    // The delay of the play that follows the ready event, in seconds of unscaled time.
    static constexpr float READY_PLAY_DELAY = 0.5f;
    // Shown by the error dialog when a video cannot be opened or decoded.
    static constexpr const char* VIDEO_FAILED_MESSAGE = "This video cannot be played. Please try again later.";

    // Playback notifications for the controls.
    engine::Event<> onVideoStartedPlaying;
    engine::Event<> onVideoPlay;
    engine::Event<> onVideoPaused;
    engine::Event<> onVideoSkipped;
    engine::Event<> onVideoStopped;

    engine::Ref<video::MediaPlayer> media;
    engine::Ref<engine::SceneObject> vrBufferingUI;
    engine::Ref<engine::SceneObject> phoneBufferingUI;
    engine::Ref<engine::SceneObject> phoneVideoDisplay;
    engine::Ref<engine::Text> videoTitleLabel;
    engine::Ref<engine::Text> videoLocationLabel;

    VRVideoPlayerManager() { experience = Experience::VRVideoPlayer; }

    // The video experience in the experience list; empty when none is registered.
    static VRVideoPlayerManager* Registered();
    // A path of nothing but blanks names no video: no address is asked for it.
    static bool IsBlankPath(const std::string& path);

    // The video to open next and its layout; clears both labels.
    void SetVideoData(const std::string& videoPath, video::FileLocation location, video::StereoPacking stereoPacking,
                      video::AlphaPacking alphaPacking);
    void SetVideoDetails(const std::string& title, const std::string& location);

    const std::string& Video_URL() const { return video_URL; }
    void SetVideo_URL(std::string url) { video_URL = std::move(url); }
    Experience ReturnExperience() const { return returnExperience; }
    void SetReturnExperience(Experience e) { returnExperience = e; }
    bool UsingFlatVideo() const { return usingFlatVideo; }
    void SetUsingFlatVideo(bool on) { usingFlatVideo = on; }
    // The player reports paused; false without a player.
    bool IsPaused() const;

    const std::string& CurrentVideoPath() const { return currentVideoPath; }
    video::FileLocation CurrentLocation() const { return currentLocation; }

    // The controls' operations.
    void Play();
    void Pause();
    void SkipForward();
    void SkipBackward();
    // Opens Video_URL as an absolute address with the current packings.
    void PlayOnlineVideo();

    void OpenExperience() override;
    void CleanupExperience() override;
    void CloseExperience() override;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnVideoEvent(video::MediaPlayer* mp, video::MediaPlayerEvent et, video::ErrorCode errorCode);

private:
    void OpenVideo(const std::string& path, video::FileLocation location, video::StereoPacking stereoPacking,
                   video::AlphaPacking alphaPacking);
    engine::Routine WaitToPlay();
    void StopWaitRoutine();
    void SetBufferingUI(bool show);
    void StopVideo();
    void FinishExperience();
    // Tells the user and leaves, as at the video's end.
    void FailVideo(const char* why);
    engine::Routine FailAfterThisFrame();

    std::string video_URL;
    Experience returnExperience = Experience::Menu;
    bool usingFlatVideo = false;
    video::FileLocation currentLocation = video::FileLocation::AbsolutePathOrUrl;
    video::StereoPacking currentStereoPacking = video::StereoPacking::None;
    video::AlphaPacking currentAlphaPacking = video::AlphaPacking::None;
    engine::RoutineHandle waitToPlayRoutine;
    std::string currentVideoPath;
};

}  // namespace app
