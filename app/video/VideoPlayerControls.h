#pragma once
// Play/pause and the two skips of a video control panel.
#include "app/video/VRVideoPlayerManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"

namespace app {

class VideoPlayerControls : public engine::Component {
public:
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Button> skipForward;
    engine::Ref<engine::Button> skipBackward;
    engine::Ref<VRVideoPlayerManager> videoPlayerManager;  // among the panel's parents, found when created

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

    void PlayClicked();
    void PauseClicked();
    void SkipForwardClicked();
    void SkipBackwardClicked();

private:
    void BindButtons(bool bind);
    void ShowPlay(bool showPlay);
};

}  // namespace app
