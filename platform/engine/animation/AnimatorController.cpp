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

AnimationTrack CompileTrack(const AnimationTrackDefinition& d, const std::string& at) {
    AnimationTrack track{d.path, d.type, d.property, TrackInterpolation::Linear, {}};
    if (d.interpolation == "Constant") track.interpolation = TrackInterpolation::Constant;
    else if (d.interpolation != "Linear") throw DefinitionError(at + ".interpolation", "unknown interpolation '" + d.interpolation + "'");
    int size = PropertyBindings::SizeOf(d.type, d.property);
    if (size == 0) throw DefinitionError(at + ".property", "no property '" + d.property + "' registered for '" + d.type + "'");
    if (d.keys.empty()) throw DefinitionError(at + ".keys", "no keys");
    for (std::size_t k = 0; k < d.keys.size(); ++k) {
        const auto& key = d.keys[k];
        if (static_cast<int>(key.size()) != size + 1)
            throw DefinitionError(fmt::format("{}.keys[{}]", at, k), fmt::format("expected a time and {} values", size));
        AnimationKey compiled{key[0], {}};
        std::copy(key.begin() + 1, key.end(), compiled.value.begin());
        track.keys.push_back(compiled);
    }
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return track;
}

AnimatorState CompileState(const AnimatorStateDefinition& d, const std::string& at) {
    if (d.name.empty()) throw DefinitionError(at + ".name", "empty state name");
    if (!(d.length > 0) || !std::isfinite(d.length)) throw DefinitionError(at + ".length", "must be above 0");
    if (!(d.speed >= 0) || !std::isfinite(d.speed)) throw DefinitionError(at + ".speed", "must be 0 or above");
    AnimatorState state{d.name, d.length, d.loop, d.speed, {}, {}};
    for (std::size_t i = 0; i < d.tracks.size(); ++i)
        state.tracks.push_back(CompileTrack(d.tracks[i], fmt::format("{}.tracks[{}]", at, i)));
    for (std::size_t i = 0; i < d.events.size(); ++i) {
        const auto& e = d.events[i];
        std::string field = fmt::format("{}.events[{}]", at, i);
        if (e.function.empty()) throw DefinitionError(field + ".function", "empty function name");
        if (!(e.time >= 0 && e.time <= d.length)) throw DefinitionError(field + ".time", "outside the state's length");
        state.events.push_back({e.time, e.function, e.floatParameter, e.intParameter, e.stringParameter});
    }
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return state;
}

}  // namespace

PropertyValue AnimationTrack::Evaluate(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    if (interpolation == TrackInterpolation::Constant || b.time <= a.time) return a.value;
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
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Create(const AnimatorDefinition& definition,
                                                                     std::string_view source) {
    auto controller = std::make_shared<AnimatorController>();
    try {
        for (std::size_t i = 0; i < definition.parameters.size(); ++i) {
            const auto& p = definition.parameters[i];
            std::string at = fmt::format("parameters[{}]", i);
            if (p.name.empty()) throw DefinitionError(at + ".name", "empty parameter name");
            if (controller->FindParameter(p.name) >= 0) throw DefinitionError(at + ".name", "duplicate parameter '" + p.name + "'");
            auto type = ParameterTypeOf(p.type);
            if (!type) throw DefinitionError(at + ".type", "unknown parameter type '" + p.type + "'");
            controller->parameters_.push_back({p.name, *type, p.defaultValue});
        }
        if (definition.layers.empty()) throw DefinitionError("layers", "no layers");
        for (std::size_t l = 0; l < definition.layers.size(); ++l) {
            const auto& ld = definition.layers[l];
            std::string at = fmt::format("layers[{}]", l);
            AnimatorLayer layer{ld.name, 0, {}, {}};
            if (ld.states.empty()) throw DefinitionError(at + ".states", "no states");
            for (std::size_t s = 0; s < ld.states.size(); ++s) {
                std::string sat = fmt::format("{}.states[{}]", at, s);
                AnimatorState state = CompileState(ld.states[s], sat);
                if (layer.FindState(state.name) >= 0) throw DefinitionError(sat + ".name", "duplicate state '" + state.name + "'");
                layer.states.push_back(std::move(state));
            }
            if (!ld.defaultState.empty()) {
                layer.defaultState = layer.FindState(ld.defaultState);
                if (layer.defaultState < 0) throw DefinitionError(at + ".defaultState", "no state '" + ld.defaultState + "'");
            }
            for (std::size_t t = 0; t < ld.transitions.size(); ++t) {
                const auto& td = ld.transitions[t];
                std::string tat = fmt::format("{}.transitions[{}]", at, t);
                AnimatorTransition transition{-1, layer.FindState(td.to), {}, td.hasExitTime, td.exitTime};
                if (transition.to < 0) throw DefinitionError(tat + ".to", "no state '" + td.to + "'");
                if (!td.anyState) {
                    transition.from = layer.FindState(td.from);
                    if (transition.from < 0) throw DefinitionError(tat + ".from", "no state '" + td.from + "'");
                }
                if (td.conditions.empty() && !td.hasExitTime)
                    throw DefinitionError(tat + ".conditions", "a transition needs conditions or an exit time");
                for (std::size_t c = 0; c < td.conditions.size(); ++c) {
                    const auto& cd = td.conditions[c];
                    std::string cat = fmt::format("{}.conditions[{}]", tat, c);
                    int parameter = controller->FindParameter(cd.parameter);
                    if (parameter < 0) throw DefinitionError(cat + ".parameter", "no parameter '" + cd.parameter + "'");
                    auto mode = ModeOf(cd.mode);
                    if (!mode) throw DefinitionError(cat + ".mode", "unknown mode '" + cd.mode + "'");
                    if (!ModeFits(*mode, controller->parameters_[parameter].type))
                        throw DefinitionError(cat + ".mode", "'" + cd.mode + "' does not apply to parameter '" + cd.parameter + "'");
                    transition.conditions.push_back({parameter, *mode, cd.threshold});
                }
                layer.transitions.push_back(std::move(transition));
            }
            controller->layers_.push_back(std::move(layer));
        }
    } catch (const DefinitionError& e) {
        Log::Error("AnimatorController {}: field '{}': {}", source, e.field, e.what());
        return nullptr;
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    auto definition = Resources::Load<AnimatorDefinition>(path);
    if (!definition) return nullptr;
    return Create(*definition, Resources::AssetFile(path));
}

}  // namespace engine
