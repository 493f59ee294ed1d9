#pragma once
// The gaze buttons of the anatomy scenes: hotspots that play an animation on the model, the
// exit button, video buttons that fetch a signed stream address, and label lines that fill
// when looked at and show an extra button for a while.
#include "VantorelUI/AnimatorEvents.h"
#include "app/core/Experience.h"
#include "app/experiences/ImageDwellButton.h"
#include "platform/engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/video.h"

#include <string>

namespace app {

class AnatomyManager;
class VRVideoPlayerManager;

// Plays `animationToPlay` on the model; the dwell waits while that animation runs.
class AnatomyButton : public ImageDwellButton {
public:
    engine::Ref<engine::Animator> animator;
    std::string animationToPlay;
    engine::Ref<Vantorel::UI::AnimatorEvents> animationEvent;  // its flag is cleared by the animation's end
    engine::Ref<AnatomyManager> anatomyManager;
    bool isCloseButton = false;  // asks for the menu before it animates

    void OnFocusComplete() override;
    void StartAnimation();

protected:
    bool IsLoading() const override;
    bool CanDwell() const override;

private:
    bool Animating() const { return animationEvent && animationEvent->isAnimating; }
};

// Goes back to the menu.
class AnatomyExitButton : public ImageDwellButton {
public:
    engine::Ref<AnatomyManager> anatomyExperience;

    void OnFocusComplete() override;
};

// Opens the video player on the stream `videoPath` + "_360" (Goggles) or "_Flat" (Phone) +
// ".m3u8", once per gaze visit.
class AnatomyVideoButton : public ImageDwellButton {
public:
    static constexpr const char* FLAT_SUFFIX = "_Flat";
    static constexpr const char* VR_SUFFIX = "_360";
    static constexpr const char* FILETYPE = ".m3u8";

    video::FileLocation videoLocation = video::FileLocation::AbsolutePathOrUrl;
    std::string videoPath;  // the server's name of the video, without suffix
    video::StereoPacking stereoPacking = video::StereoPacking::None;
    video::AlphaPacking alphaPacking = video::AlphaPacking::None;
    Experience experienceType = Experience::Menu;  // where the player returns
    engine::Ref<VRVideoPlayerManager> videoPlayer;  // looked up when used

    bool IsWithin() const { return isWithin; }
    void SetIsWithin(bool within);
    bool StillWithin() const { return stillWithin; }

    // The stream's file name for the current control type.
    static std::string VideoFileName(const std::string& videoPath, ExperienceControlType controlType);

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;

    void StartVideoPlayer();
    void SetVideoPlayerDetails(const std::string& filePath);
    void SetVideoStreamURL(const std::string& videoURL);
    void InitialiseVideoExperience();

protected:
    bool CanDwell() const override { return !stillWithin && updateGazeReticle; }
    void OnTapped() override;

private:
    bool isWithin = false;    // the gaze is on the button
    bool stillWithin = false;  // fired, and the gaze has not left since
};

// A label line: looking at it fills the line, then shows `gazeButton` for `uiTimer` seconds
// and empties the line again. Once started, a fill runs to its end even if the gaze leaves.
class AnatomyInitialiser : public GazeButton {
public:
    bool updateGazeReticle = true;
    float loadTime = 1;
    float currentLoadTime = 0;
    bool isAnimating = false;  // a fill, display or close is under way
    engine::RoutineHandle runningTimer;
    engine::RoutineHandle fillLine;
    engine::RoutineHandle closeLine;
    float uiTimer = 5;  // seconds the extra button stays
    engine::Ref<engine::Image> lineImage;
    engine::Ref<engine::SceneObject> gazeButton;

    // Shows the extra button again from now on, for 5 more seconds than before.
    void RestartUITimer();

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;

private:
    engine::Routine FillLine();
    engine::Routine DisplayButton();
    engine::Routine CloseLine();
    void SetFill(float fill);
};

}  // namespace app
