#pragma once
// Lets animation events tell code whether an animation is still running.
#include "platform/engine/Component.h"

namespace Vantorel::UI {

class AnimatorEvents : public engine::Component {
public:
    bool isAnimating = false;

    // Called by the animation events "EndAnimation" and "setIsAnimation" (its int parameter,
    // non-zero for true).
    void EndAnimation() { isAnimating = false; }
    void setIsAnimation(bool newIsAnimating) { isAnimating = newIsAnimating; }

    // Makes both operations reachable from animation events; once per process.
    static void RegisterAnimationEvents();

    void OnCreate() override { RegisterAnimationEvents(); }
};

}  // namespace Vantorel::UI
