#pragma once
// Picks one of two idle variations each time its animation state is entered.
#include "platform/engine/animation/AnimatorStateBehaviour.h"

namespace Vantorel::UI {

class IdleStateMachine : public engine::AnimatorStateBehaviour {
public:
    static constexpr const char* kIdleIndex = "IdleIndex";

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace Vantorel::UI
