/*
 * Turns an animator definition with names in it into a controller whose transitions and conditions
 * hold indices. Create compiles parameters first, then each layer's states, then its transitions,
 * because each step looks up names from the ones before. The Compile functions throw
 * DefinitionError at the first fault, passing the field path down as `at`; Create logs it and
 * returns null, so no half-built controller gets out. Playback in Animator relies on what is
 * checked here, such as positive lengths and tracks with keys, and does not check again.
 */
#include "platform/engine/animation/AnimatorController.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>

namespace engine {

namespace {

// A fault in a definition, with the dotted path of the field.
struct DefinitionError : std::runtime_error {
    // `field` carries a path such as layers[0].states[2].length, so the log line points to the
    // exact entry.
    DefinitionError(std::string f, const std::string& why) : std::runtime_error(why), field(std::move(f)) {}
    std::string field;
};

std::optional<AnimatorParameterType> ParameterTypeOf(std::string_view s) {
    if (s == "Float") return AnimatorParameterType::Float;
    if (s == "Int") return AnimatorParameterType::Int;
    if (s == "Bool") return AnimatorParameterType::Bool;
    if (s == "Trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<AnimatorConditionMode> ModeOf(std::string_view s) {
    if (s == "If") return AnimatorConditionMode::If;
    if (s == "IfNot") return AnimatorConditionMode::IfNot;
    if (s == "Greater") return AnimatorConditionMode::Greater;
    if (s == "Less") return AnimatorConditionMode::Less;
    if (s == "Equals") return AnimatorConditionMode::Equals;
    if (s == "NotEqual") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

// Equality is for Int only, because the animator compares rounded values: as a Float, 0.6 would
// equal 1.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

// Checks one track against the registered property and sorts its keys. The property has to be
// registered before the controller is created, or the track is refused.
AnimationTrack CompileTrack(const AnimationTrackDefinition& d, const std::string& at) {
    AnimationTrack track{d.path, d.type, d.property, TrackInterpolation::Linear, {}};
    if (d.interpolation == "Constant") track.interpolation = TrackInterpolation::Constant;
    else if (d.interpolation != "Linear") throw DefinitionError(at + ".interpolation", "unknown interpolation '" + d.interpolation + "'");
    int size = PropertyBindings::SizeOf(d.type, d.property);
    if (size == 0) throw DefinitionError(at + ".property", "no property '" + d.property + "' registered for '" + d.type + "'");
    if (d.keys.empty()) throw DefinitionError(at + ".keys", "no keys");
    for (std::size_t k = 0; k < d.keys.size(); ++k) {
        const auto& key = d.keys[k];
        // A key is a flat list with the time first: a property of 3 values needs 4 numbers.
        if (static_cast<int>(key.size()) != size + 1)
            throw DefinitionError(fmt::format("{}.keys[{}]", at, k), fmt::format("expected a time and {} values", size));
        AnimationKey compiled{key[0], {}};
        // Components beyond the property's size keep the zero they were initialised with.
        std::copy(key.begin() + 1, key.end(), compiled.value.begin());
        track.keys.push_back(compiled);
    }
    // Evaluate searches by time and needs this order. A stable sort keeps keys of equal time as
    // written, so two keys at 1 second make a jump from the first value to the second.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return track;
}

AnimatorState CompileState(const AnimatorStateDefinition& d, const std::string& at) {
    if (d.name.empty()) throw DefinitionError(at + ".name", "empty state name");
    // The negated comparison also refuses NaN, which fails every comparison. A length of 0 would
    // make the animator divide by zero.
    if (!(d.length > 0) || !std::isfinite(d.length)) throw DefinitionError(at + ".length", "must be above 0");
    // A speed of 0 is allowed and holds the state at its start time.
    if (!(d.speed >= 0) || !std::isfinite(d.speed)) throw DefinitionError(at + ".speed", "must be 0 or above");
    AnimatorState state{d.name, d.length, d.loop, d.speed, {}, {}};
    for (std::size_t i = 0; i < d.tracks.size(); ++i)
        state.tracks.push_back(CompileTrack(d.tracks[i], fmt::format("{}.tracks[{}]", at, i)));
    for (std::size_t i = 0; i < d.events.size(); ++i) {
        const auto& e = d.events[i];
        std::string field = fmt::format("{}.events[{}]", at, i);
        if (e.function.empty()) throw DefinitionError(field + ".function", "empty function name");
        // Both ends are allowed: an event at 0 fires on entry and one at the full length as the
        // state finishes.
        if (!(e.time >= 0 && e.time <= d.length)) throw DefinitionError(field + ".time", "outside the state's length");
        state.events.push_back({e.time, e.function, e.floatParameter, e.intParameter, e.stringParameter});
    }
    // The animator raises events in list order within a loop, so sorting makes that order of time;
    // events at the same time keep their written order.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return state;
}

int IndexOfParameter(const std::vector<AnimatorParameter>& parameters, std::string_view name) {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorParameter CompileParameter(const AnimatorParameterDefinition& d, const std::vector<AnimatorParameter>& earlier,
                                   const std::string& at) {
    if (d.name.empty()) throw DefinitionError(at + ".name", "empty parameter name");
    // `earlier` holds only the parameters compiled so far, so the fault is reported at the second
    // use of the name.
    if (IndexOfParameter(earlier, d.name) >= 0) throw DefinitionError(at + ".name", "duplicate parameter '" + d.name + "'");
    auto type = ParameterTypeOf(d.type);
    if (!type) throw DefinitionError(at + ".type", "unknown parameter type '" + d.type + "'");
    return {d.name, *type, d.defaultValue};
}

// Stores the parameter's index, which the animator also uses for its own values. The threshold is
// kept for every mode, though If and IfNot do not read it.
AnimatorCondition CompileCondition(const AnimatorConditionDefinition& d, const std::vector<AnimatorParameter>& parameters,
                                   const std::string& at) {
    int parameter = IndexOfParameter(parameters, d.parameter);
    if (parameter < 0) throw DefinitionError(at + ".parameter", "no parameter '" + d.parameter + "'");
    auto mode = ModeOf(d.mode);
    if (!mode) throw DefinitionError(at + ".mode", "unknown mode '" + d.mode + "'");
    if (!ModeFits(*mode, parameters[parameter].type))
        throw DefinitionError(at + ".mode", "'" + d.mode + "' does not apply to parameter '" + d.parameter + "'");
    return {parameter, *mode, d.threshold};
}

// `layer` holds its states already.
AnimatorTransition CompileTransition(const AnimatorTransitionDefinition& d, const AnimatorLayer& layer,
                                     const std::vector<AnimatorParameter>& parameters, const std::string& at) {
    // `from` starts at -1, the mark of an any-state transition. It is replaced only when the
    // definition is not any-state, so a `from` name given alongside anyState is ignored.
    AnimatorTransition transition{-1, layer.FindState(d.to), {}, d.hasExitTime, d.exitTime};
    if (transition.to < 0) throw DefinitionError(at + ".to", "no state '" + d.to + "'");
    if (!d.anyState) {
        transition.from = layer.FindState(d.from);
        if (transition.from < 0) throw DefinitionError(at + ".from", "no state '" + d.from + "'");
    }
    // With neither, the transition would hold at every check, as an empty list of conditions
    // counts as met, and the state would be left on its first frame.
    if (d.conditions.empty() && !d.hasExitTime)
        throw DefinitionError(at + ".conditions", "a transition needs conditions or an exit time");
    for (std::size_t c = 0; c < d.conditions.size(); ++c)
        transition.conditions.push_back(
            CompileCondition(d.conditions[c], parameters, fmt::format("{}.conditions[{}]", at, c)));
    return transition;
}

AnimatorLayer CompileLayer(const AnimatorLayerDefinition& d, const std::vector<AnimatorParameter>& parameters,
                           const std::string& at) {
    // Default state 0 means that the first state written is used when the definition names none.
    AnimatorLayer layer{d.name, 0, {}, {}};
    if (d.states.empty()) throw DefinitionError(at + ".states", "no states");
    for (std::size_t s = 0; s < d.states.size(); ++s) {
        const std::string stateAt = fmt::format("{}.states[{}]", at, s);
        AnimatorState state = CompileState(d.states[s], stateAt);
        // Looked up before the state is added, so it cannot match itself. Names have to be unique
        // within a layer only; another layer may use the same one.
        if (layer.FindState(state.name) >= 0)
            throw DefinitionError(stateAt + ".name", "duplicate state '" + state.name + "'");
        layer.states.push_back(std::move(state));
    }
    if (!d.defaultState.empty()) {
        layer.defaultState = layer.FindState(d.defaultState);
        if (layer.defaultState < 0) throw DefinitionError(at + ".defaultState", "no state '" + d.defaultState + "'");
    }
    // Runs after all states are in, so a transition may lead to a state written later in the list.
    for (std::size_t t = 0; t < d.transitions.size(); ++t)
        layer.transitions.push_back(
            CompileTransition(d.transitions[t], layer, parameters, fmt::format("{}.transitions[{}]", at, t)));
    return layer;
}

}  // namespace

// Holds the first value before the first key and the last value after the last. Needs at least one
// key, which CompileTrack ensures.
PropertyValue AnimationTrack::Evaluate(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The two returns above leave only times strictly
    // between the first and last key, so both this key and the one before it exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    if (interpolation == TrackInterpolation::Constant || b.time <= a.time) return a.value;
    // With keys at 1 and 3 seconds holding 10 and 20, time 1.5 gives f = 0.25 and a value of 12.5.
    float f = (time - a.time) / (b.time - a.time);
    PropertyValue v;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return v;
}

int AnimatorLayer::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    return IndexOfParameter(parameters_, name);
}

// `source` is used only to name the definition in the error line. The result is const and holds no
// playback state, so several animators can share one controller.
std::shared_ptr<const AnimatorController> AnimatorController::Create(const AnimatorDefinition& definition,
                                                                     std::string_view source) {
    auto controller = std::make_shared<AnimatorController>();
    try {
        for (std::size_t i = 0; i < definition.parameters.size(); ++i)
            controller->parameters_.push_back(CompileParameter(definition.parameters[i], controller->parameters_,
                                                               fmt::format("parameters[{}]", i)));
        if (definition.layers.empty()) throw DefinitionError("layers", "no layers");
        for (std::size_t l = 0; l < definition.layers.size(); ++l)
            controller->layers_.push_back(
                CompileLayer(definition.layers[l], controller->parameters_, fmt::format("layers[{}]", l)));
    } catch (const DefinitionError& e) {
        // Only faults in the definition are caught; other exceptions pass on to the caller.
        Log::Error("AnimatorController {}: field '{}': {}", source, e.field, e.what());
        return nullptr;
    }
    return controller;
}

// Null when the definition cannot be loaded or does not compile. Each call compiles a new
// controller, so callers wanting to share one have to keep it.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    auto definition = Resources::Load<AnimatorDefinition>(path);
    if (!definition) return nullptr;
    return Create(*definition, Resources::AssetFile(path));
}

}  // namespace engine
