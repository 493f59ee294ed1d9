/*
 * Fills one AnimatorDefinition through chained calls and hands it to AnimatorController::Create at
 * the end. No cursor is kept: the layer, state or transition being edited is the last element of
 * its vector, so the order of calls decides what Speed, Track or When applies to. Such a call with
 * nothing to apply to logs an error and is dropped, and the chain goes on. Names and modes are
 * stored as given and not compared with one another here, so a transition may name a state added
 * later.
 */
#include "platform/engine/animation/AnimatorControllerBuilder.h"

#include "platform/engine/Log.h"

namespace engine {

// Adds the first layer on demand, so a chain may begin with State or Transition; that layer keeps
// the default name "Base Layer". Use the reference at once, since appending another layer may move
// the vector's elements.
AnimatorLayerDefinition& AnimatorControllerBuilder::CurrentLayer() {
    if (definition_.layers.empty()) definition_.layers.emplace_back();
    return definition_.layers.back();
}

// Looks in the last layer alone: right after a new layer is started this gives null, even if
// earlier layers have states. The pointer holds until the next state is added.
AnimatorStateDefinition* AnimatorControllerBuilder::CurrentState() {
    auto& states = CurrentLayer().states;
    if (states.empty()) {
        Log::Error("AnimatorControllerBuilder: a track or event before any state");
        return nullptr;
    }
    return &states.back();
}

// Transitions are tracked apart from states, so Transition("A", "B").State("C", 1).When("Open")
// still puts the condition on A to B.
AnimatorTransitionDefinition* AnimatorControllerBuilder::CurrentTransition() {
    auto& transitions = CurrentLayer().transitions;
    if (transitions.empty()) {
        Log::Error("AnimatorControllerBuilder: a condition or exit time before any transition");
        return nullptr;
    }
    return &transitions.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float value) {
    definition_.parameters.push_back({std::move(name), "Float", value});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int value) {
    // Defaults of all types share one float field, which holds whole numbers exactly up to
    // 16777216; 16777217 would be stored as 16777216.
    definition_.parameters.push_back({std::move(name), "Int", static_cast<float>(value)});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool value) {
    definition_.parameters.push_back({std::move(name), "Bool", value ? 1.f : 0.f});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
    definition_.parameters.push_back({std::move(name), "Trigger", 0.f});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string name) {
    // A last layer without states is renamed instead of followed by a new one, so
    // Layer("A").Layer("B") leaves the single layer "B", with any default state or transitions
    // already given to it.
    if (definition_.layers.empty() || !definition_.layers.back().states.empty()) definition_.layers.emplace_back();
    definition_.layers.back().name = std::move(name);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string name) {
    CurrentLayer().defaultState = std::move(name);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float length, bool loop) {
    AnimatorStateDefinition state;
    state.name = std::move(name);
    state.length = length;
    state.loop = loop;
    CurrentLayer().states.push_back(std::move(state));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Speed(float speed) {
    if (auto* s = CurrentState()) s->speed = speed;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Track(std::string path, std::string type, std::string property,
                                                            std::vector<std::vector<float>> keys,
                                                            std::string interpolation) {
    // The braces follow the field order of AnimationTrackDefinition, where interpolation comes
    // before keys, unlike in this method's parameters.
    if (auto* s = CurrentState())
        s->tracks.push_back({std::move(path), std::move(type), std::move(property), std::move(interpolation),
                             std::move(keys)});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Event(float time, std::string function) {
    AnimationEventDefinition event;
    event.time = time;
    event.function = std::move(function);
    // The other overload checks that there is a state; the event's extra parameters stay at zero
    // and empty.
    return Event(std::move(event));
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Event(AnimationEventDefinition event) {
    if (auto* s = CurrentState()) s->events.push_back(std::move(event));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string from, std::string to) {
    AnimatorTransitionDefinition t;
    t.from = std::move(from);
    t.to = std::move(to);
    CurrentLayer().transitions.push_back(std::move(t));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AnyStateTransition(std::string to) {
    AnimatorTransitionDefinition t;
    // `from` stays empty, as the flag replaces it.
    t.anyState = true;
    t.to = std::move(to);
    CurrentLayer().transitions.push_back(std::move(t));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string parameter, std::string mode, float threshold) {
    if (auto* t = CurrentTransition()) t->conditions.push_back({std::move(parameter), std::move(mode), threshold});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
    if (auto* t = CurrentTransition()) {
        // The flag is needed besides the time, because exitTime is 1 by default even when no exit
        // time is wanted. A second call overwrites the first, whereas When adds up conditions.
        t->hasExitTime = true;
        t->exitTime = normalizedTime;
    }
    return *this;
}

// Leaves the definition untouched, so the builder can be extended and built again.
std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build(std::string_view source) const {
    return AnimatorController::Create(definition_, source);
}

}  // namespace engine
