/*
 * On each entry the state writes 0 or 1 at random to the animator's integer parameter; the upper
 * bound 2 is excluded.
 */
#include "VantorelUI/IdleStateMachine.h"

#include "platform/engine/Math.h"
#include "platform/engine/animation/Animator.h"

namespace Vantorel::UI {

void IdleStateMachine::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.SetInteger(kIdleIndex, engine::Random::Range(0, 2));
}

}  // namespace Vantorel::UI
