#pragma once
// A gaze button without a dwell: focus start and end fire the animator triggers "Turn On" and
// "Turn Off"; a reset plays "Button Idle Off" from its start.
#include "app/gaze/GazeButton.h"
#include "platform/engine/animation/Animator.h"

namespace app {

class AnimationFocusButton : public GazeButton {
public:
    engine::Ref<engine::Animator> anim;  // optional

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void ResetButton() override;
};

}  // namespace app
