#pragma once
#include "platform/engine.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Text.h"

namespace app {

// A debug slider's target: the camera-feed material's render queue, shown in a label.
class FeedMaterialQueue : public engine::Component {
public:
    engine::Ref<engine::Text> display;
    engine::Ref<engine::Renderer> webcamRender;

    void OnUpdateSlider(float newQueueNo);
};

}  // namespace app
