#pragma once
// The video of the first run. A first tap reveals the skip button; the end of the video, or
// the skip button, hands over to the onboarding.
#include "app/tween/InterfaceTweeners.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/video.h"

#include <string>

namespace app {

class MenuManager;

class OpeningVideo : public engine::Component {
public:
    bool playing = false;
    std::string openingFolder;
    engine::Ref<MenuManager> manager;
    engine::Ref<video::MediaPlayer> openingMedia;  // without one the video ends at once
    engine::Ref<engine::SceneObject> openingUI;
    engine::Ref<engine::Button> skipButton;
    engine::Ref<RectDeltaSizeTweener> skipCanvasPositionTween;
    engine::Ref<CanvasGroupColourTween> skipCanvasAlphaTween;
    bool skipButtonActive = false;

    void PlayOpeningVideo();
    void FinishOpeningVideo();
    void ResetOpeningVideo();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void PlayerEvent(video::MediaPlayer* player, video::MediaPlayerEvent event, video::ErrorCode error);
};

}  // namespace app
