#pragma once
// Code attached to one state of an animator: told when the state is entered, on every frame
// it plays, and when it is left.
#include <string_view>

namespace engine {

class Animator;

struct AnimatorStateInfo {
    std::string_view name;  // empty when nothing plays; valid while the controller lives
    float length = 0;
    float normalizedTime = 0;  // whole loops plus the fraction of the current one
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class AnimatorStateBehaviour {
public:
    virtual ~AnimatorStateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace engine
