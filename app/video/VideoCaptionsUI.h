#pragma once
// The open video's captions: under the flat screen for a flat video, and on a panel that
// follows the view for a 360-degree one, in both control modes.
#include "app/video/VRVideoPlayerManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/Text.h"
#include "platform/video.h"

namespace app {

class VideoCaptionsUI : public engine::Component {
public:
    engine::Ref<video::MediaPlayer> media;
    engine::Ref<VRVideoPlayerManager> experienceManager;  // says whether the video is flat
    engine::Ref<engine::Text> flatCaption;               // under the flat screen
    engine::Ref<engine::Text> panelCaption;              // on the panel that follows the view
    engine::Ref<engine::SceneObject> followPanel;        // shown while a 360-degree caption is up
    float followDistance = 2.f;  // ahead of the camera
    float followDrop = 0.55f;    // below the view's centre
    float followRate = 3.f;      // how fast the panel catches up with the view (per second)

    void OnEnable() override;
    void OnAfterFrame() override;

private:
    void Follow(bool snap);
};

}  // namespace app
