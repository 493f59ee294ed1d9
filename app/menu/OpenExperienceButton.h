#pragma once
// The open button of scene panels: a dwell on its reticle-style loader, an animated panel and a
// pop-up preview; completing it opens its experience and marks it visited.
#include "app/core/Experience.h"
#include "app/experiences/ShowThumbnailButton.h"
#include "app/experiences/ThumbnailPOI_Details.h"
#include "app/gaze/AnimationFocusButton.h"
#include "app/gaze/ReticleLoader.h"
#include "app/tween/TransformTweeners.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Image.h"
#include "platform/video.h"

#include <memory>
#include <string>

namespace app {

class OpenExperienceButton : public AnimationFocusButton {
public:
    enum class ButtonState { Visited = 0, NotVisited = 1 };

    Experience experience = Experience::None;
    bool updateGazeReticle = true;
    float loadTime = 1.5f;
    float currentLoadTime = 0;  // from 0: a first visit dwells the whole loadTime like every later one
    engine::Ref<ReticleLoader> reticle;
    engine::Ref<engine::Image> imageSprite;
    engine::Ref<ShowThumbnailButton> thumbnail;  // optional
    engine::Ref<ScaleTweener> thumbnailScaler;   // optional
    std::shared_ptr<engine::AudioClip> selectionProgress;
    std::shared_ptr<engine::AudioClip> selectionConfirmed;
    engine::Ref<engine::AudioSource> audioSource;  // optional
    ButtonState currentState = ButtonState::NotVisited;
    bool isLoading = false;

    // Visited fades the panel's image to alpha 0.1.
    void SetButtonState(ButtonState state);

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;
    void OnFrame() override;

protected:
    void SetLoader(float fill);
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
};

// Opens the video experience on a video of the device or on the last signed address.
class OpenVRVideoButton : public OpenExperienceButton {
public:
    OpenVRVideoButton() { experience = Experience::VRVideoPlayer; }

    video::FileLocation videoLocation = video::FileLocation::AbsolutePathOrUrl;
    std::string videoPath;
    video::StereoPacking stereoPacking = video::StereoPacking::None;
    video::AlphaPacking alphaPacking = video::AlphaPacking::None;
    engine::Ref<ThumbnailPOI_Details> thumbnailDetails;

    void OnFocusComplete() override;
};

}  // namespace app
