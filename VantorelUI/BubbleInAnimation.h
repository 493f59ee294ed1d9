#pragma once
// Grows its object from a dot when enabled and shrinks it back when disabled.
#include "VantorelUI/IGazeReticleUpdater.h"
#include "platform/engine/Component.h"
#include "platform/tween.h"

#include <string>

namespace Vantorel::UI {

class BubbleInAnimation : public engine::Component {
public:
    static constexpr float kHiddenScale = 0.1f;

    engine::Ref<IGazeReticleUpdater> buttonEventController;  // the gaze button on its object, if any
    tween::Ease easeType = tween::Ease::InOutQuad;
    float animationTime = 1.f;
    std::string tweenID = "scaleTweenBubbleAnimation";  // the object's name is appended when created

    // Shrinks, then deactivates its object.
    void DisableAfterAnimation();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    tween::Tween ScaleTo(float scale, tween::Ease ease);
};

}  // namespace Vantorel::UI
