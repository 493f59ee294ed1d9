#pragma once
// The state machine of one object: plays an AnimatorController's states layer by layer, moves
// between them by transitions on its parameters, writes the states' tracks to the properties
// they name and raises their events at their times. Advances in its own per-frame hook by the
// scaled frame time. Disabling it resets it: states and parameters start over when enabled.
#include "platform/engine/Component.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/AnimatorStateBehaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    float speed = 1;  // factor on the frame time, 0 or above

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Starts every layer in its default state with default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Parameters; an unknown name or a wrong type is a warning in development builds.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Switches to `state` at `normalizedTime` at once; layer -1 is the first layer that has
    // the state. Ignored, with a warning, when the state is unknown or the animator disabled.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    int layerCount() const;

    // Events whose function is `function` call `handler`. Events without a bound handler go to
    // the operations registered with AnimationEventReceivers on this object's components.
    void BindEvent(std::string function, std::function<void(const AnimationEvent&)> handler);
    // Attaches `behaviour` to the states named `state` (in this and any later controller);
    // false when the current controller has none.
    bool AddStateBehaviour(std::string_view state, std::shared_ptr<AnimatorStateBehaviour> behaviour);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct LayerPlayback {
        int state = -1;
        float time = 0;            // seconds into the current loop
        int loops = 0;             // whole loops done
        bool includeStart = true;  // events at the start time are still due
        unsigned entries = 0;      // grows on every state change
        std::vector<BoundProperty> tracks;
    };
    struct StateBehaviour {
        std::string state;
        std::shared_ptr<AnimatorStateBehaviour> behaviour;
    };
    struct EventBinding {
        std::string function;
        std::function<void(const AnimationEvent&)> handler;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void ResetPlayback();
    void EnterDefaults();
    void Enter(int layer, int state, float normalizedTime);
    void Advance(int layer, float deltaTime);
    // False when an event changed the layer's state.
    bool RaiseEvents(int layer, float from, float to);
    void Raise(const AnimatorState& state, const AnimationEvent& event);
    void ApplyTracks(int layer);
    void CheckTransitions(int layer);
    bool Holds(const AnimatorCondition& condition) const;
    template <typename F>
    void ForBehaviours(int layer, int state, F&& call);
    const AnimatorState& StateOf(int layer) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  // per parameter; bools and triggers as 0 or 1
    std::vector<LayerPlayback> layers_;
    std::vector<StateBehaviour> behaviours_;
    std::vector<EventBinding> bindings_;
    unsigned resets_ = 0;  // grows whenever playback starts over
};

}  // namespace engine
