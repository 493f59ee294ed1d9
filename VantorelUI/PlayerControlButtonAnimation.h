#pragma once
// Feedback of a playback control: it slides and fades in, then fades out after a pause.
#include "app/tween/InterfaceTweeners.h"
#include "app/tween/TransformTweeners.h"
#include "platform/engine/Component.h"

namespace Vantorel::UI {

class PlayerControlButtonAnimation : public engine::Component {
public:
    float waitDelay = 1.f;
    engine::Ref<app::PositionTweener> positionMovement;
    engine::Ref<app::CanvasGroupColourTween> alphaFader;
    engine::RoutineHandle animationRoutine;

    void PlayAnimation();
    void StopAnimation();
    void ResetAnimation() { StopAnimation(); }

private:
    engine::Routine FadeOutAfterDelay();
};

}  // namespace Vantorel::UI
