/*
 * Binds two animation event names to the setters of the component instance that receives the
 * event, so an animation clip can set or clear its running flag.
 */
#include "VantorelUI/AnimatorEvents.h"

#include "platform/engine/animation/AnimationEventReceivers.h"
#include "platform/engine/animation/AnimatorController.h"

namespace Vantorel::UI {

void AnimatorEvents::RegisterAnimationEvents() {
    // The static's initializer runs once, so later instances register nothing again.
    static const bool registered = [] {
        engine::AnimationEventReceivers::Register<AnimatorEvents>(
            "EndAnimation", [](AnimatorEvents& c, const engine::AnimationEvent&) { c.EndAnimation(); });
        engine::AnimationEventReceivers::Register<AnimatorEvents>(
            "setIsAnimation",
            [](AnimatorEvents& c, const engine::AnimationEvent& e) { c.setIsAnimation(e.intParameter != 0); });
        return true;
    }();
    (void)registered;
}

}  // namespace Vantorel::UI
