/*
 * Plays a compiled controller on one object. Each frame OnFrame advances the layers in order: due
 * events are raised, the time is wrapped, tracks are written, behaviours are told, and then at
 * most one transition is taken through Enter. Handlers and behaviours run in the middle of this
 * and may play another state, swap the controller or destroy the animator. The counters resets_
 * and entries, and copies of shared pointers, let the running code notice that or outlive it.
 * Vectors indexed alike (values_ with parameters, layers_ with layers, tracks with the state's
 * tracks) must stay in step.
 */
#include "platform/engine/animation/Animator.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/AnimationEventReceivers.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ResetPlayback();
    if (isActiveAndEnabled()) EnterDefaults();
}

// Rebuilds values_ and layers_ to match the controller, leaving each layer without a state until
// EnterDefaults. New layers count their entries from 0 again, so a layer re-entered after a reset
// can show the same count as before; resets_ is what tells the two apart.
void Animator::ResetPlayback() {
    ++resets_;
    values_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters())
        values_.push_back(p.type == AnimatorParameterType::Float || p.type == AnimatorParameterType::Int
                              ? p.defaultValue
                              : (p.defaultValue != 0 ? 1.f : 0.f));
    layers_.resize(controller_->layers().size());
}

// Skips layers that already have a state, so one chosen by a behaviour's Play while an earlier
// layer was being entered is kept.
void Animator::EnterDefaults() {
    if (!controller_) return;
    for (std::size_t l = 0; l < layers_.size(); ++l)
        if (layers_[l].state < 0) Enter(static_cast<int>(l), controller_->layers()[l].defaultState, 0);
}

// Parameter values are left alone here: those set while the animator was disabled, after OnDisable
// restored the defaults, count from the first frame.
void Animator::OnEnable() { EnterDefaults(); }

void Animator::OnDisable() { ResetPlayback(); }

void Animator::OnFrame() {
    if (!controller_) return;
    float dt = Time::deltaTime() * std::max(speed, 0.f);
    Ref<Animator> alive(this);
    // Size and liveness are tested again for each layer, because a callback in Advance may replace
    // the controller or destroy this animator.
    for (std::size_t l = 0; l < layers_.size() && alive; ++l) Advance(static_cast<int>(l), dt);
}

// Parameters.

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        Log::DevWarning("Animator on {}: no parameter '{}'", objectName(), name);
        return -1;
    }
    AnimatorParameterType actual = controller_->parameters()[index].type;
    if (actual != type) {
        Log::DevWarning("Animator on {}: parameter '{}' is a {}, not a {}", objectName(), name, TypeName(actual),
                        TypeName(type));
        return -1;
    }
    return index;
}

// The trigger stays set until a transition that names it is taken or ResetTrigger clears it, so it
// can wait over many frames.
void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[i] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameterType::Bool);
    if (i >= 0) values_[i] = value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i] != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = Parameter(name, AnimatorParameterType::Int);
    if (i >= 0) values_[i] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int);
    // Integers are stored as floats, so reading one back rounds to the nearest whole number.
    return i >= 0 ? static_cast<int>(std::lround(values_[i])) : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Parameter(name, AnimatorParameterType::Float);
    if (i >= 0) values_[i] = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i] : 0.f;
}

// States.

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!isActiveAndEnabled() || !controller_) {
        Log::Warning("Animator on {}: cannot play '{}' while disabled or without a controller", objectName(), state);
        return;
    }
    const auto& layers = controller_->layers();
    // Any negative layer starts the search. If no layer has the state, `layer` stays negative and
    // the check below turns it into the warning.
    if (layer < 0) {
        for (std::size_t l = 0; l < layers.size() && layer < 0; ++l)
            if (layers[l].FindState(state) >= 0) layer = static_cast<int>(l);
    }
    const int found = layer >= 0 && layer < static_cast<int>(layers.size()) ? layers[layer].FindState(state) : -1;
    if (found < 0) {
        Log::Warning("Animator on {}: no state '{}' on layer {}", objectName(), state, layer);
        return;
    }
    Enter(layer, found, normalizedTime);
}

// Needs a controller and a layer that is in a state; callers check both first, since a state of -1
// would index out of range.
const AnimatorState& Animator::StateOf(int layer) const {
    return controller_->layers()[layer].states[layers_[layer].state];
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].state < 0) return {};
    const AnimatorState& s = StateOf(layer);
    const LayerPlayback& p = layers_[layer];
    // Normalised time counts whole loops: with length 2, 3 loops done and 0.5 seconds into the
    // next, it is 3 + 0.25 = 3.25.
    return AnimatorStateInfo{s.name, s.length, p.loops + p.time / s.length, s.loop};
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

// Calls `call` for each behaviour attached to the state's name, in the order they were added. The
// info is taken once beforehand, so all of them see the same snapshot even if one changes the
// state.
template <typename F>
void Animator::ForBehaviours(int layer, int state, F&& call) {
    if (behaviours_.empty()) return;
    const auto controller = controller_;  // a behaviour may replace it
    const std::string& name = controller->layers()[layer].states[state].name;
    const AnimatorStateInfo info = GetCurrentStateInfo(layer);
    // Behaviours are only ever appended: those added by a callback wait for the next call.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (behaviours_[i].state != name) continue;
        // The copy keeps the behaviour alive if the callback adds more and the list moves.
        const std::shared_ptr<AnimatorStateBehaviour> behaviour = behaviours_[i].behaviour;
        call(*behaviour, info);
    }
}

// Switches a layer to a state, even to the one it is already in. The old state's exit callbacks
// run while p.state still names it, so their info describes the state being left; the enter
// callbacks run last, with the new state bound and its first values written.
void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerPlayback& p = layers_[layer];
    if (p.state >= 0)
        ForBehaviours(layer, p.state, [&](AnimatorStateBehaviour& b, const AnimatorStateInfo& info) {
            b.OnStateExit(*this, info, layer);
        });
    const AnimatorState& s = controller_->layers()[layer].states[state];
    p.state = state;
    normalizedTime = std::max(normalizedTime, 0.f);
    // A start at 2.25 in a looping state of length 4 means 2 loops done and 1 second in. Without
    // looping it is held at the end, 4 seconds.
    if (s.loop) {
        p.loops = static_cast<int>(std::floor(normalizedTime));
        p.time = (normalizedTime - static_cast<float>(p.loops)) * s.length;
    } else {
        p.loops = 0;
        p.time = std::min(normalizedTime, 1.f) * s.length;
    }
    // Makes events lying exactly at the start time due in the next Advance; otherwise an event at
    // time 0 would be missed on entry.
    p.includeStart = true;
    ++p.entries;
    p.tracks.clear();
    for (const auto& track : s.tracks) {
        // Paths are resolved from the animator's own transform, once per entry. Objects added or
        // renamed later are not picked up until the state is entered again.
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        BoundProperty bound = target ? PropertyBindings::Bind(*target->sceneObject(), track.type, track.property)
                                     : BoundProperty{};
        if (!bound)
            Log::DevWarning("Animator on {}: state '{}' animates {}.{} on '{}', which is missing", objectName(), s.name,
                            track.type, track.property, track.path);
        // A failed binding is stored too, so that index i here still means track i of the state.
        p.tracks.push_back(bound);
    }
    ApplyTracks(layer);
    ForBehaviours(layer, state, [&](AnimatorStateBehaviour& b, const AnimatorStateInfo& info) {
        b.OnStateEnter(*this, info, layer);
    });
}

// Moves one layer forward by deltaTime. Events are raised with the unwrapped end time, because
// RaiseEvents needs it to tell how many loops the step crosses.
void Animator::Advance(int layer, float deltaTime) {
    LayerPlayback& p = layers_[layer];
    if (p.state < 0) return;
    const AnimatorState& s = StateOf(layer);
    float from = p.time;
    float to = from + deltaTime * s.speed;
    if (!s.loop) to = std::min(to, s.length);
    // After an interruption the layer may be gone or in another state, so nothing computed for the
    // old one may be written.
    if (!RaiseEvents(layer, from, to)) return;
    if (s.loop && to >= s.length) {
        // With length 2, a step from 1.5 to 5.5 wraps floor(2.75) = 2 times and leaves 1.5
        // seconds. Counting wraps keeps long frames right for short loops.
        int wraps = static_cast<int>(std::floor(to / s.length));
        p.loops += wraps;
        to -= static_cast<float>(wraps) * s.length;
    }
    p.time = to;
    ApplyTracks(layer);
    ForBehaviours(layer, p.state, [&](AnimatorStateBehaviour& b, const AnimatorStateInfo& info) {
        b.OnStateUpdate(*this, info, layer);
    });
    CheckTransitions(layer);
}

// Raises the events in the window after `from` up to and including `to`. Leaving out `from` stops
// an event at the end of one step from firing again in the next, also when a finished state stays
// at its length.
bool Animator::RaiseEvents(int layer, float from, float to) {
    auto controller = controller_;  // an event may replace it
    const AnimatorState& s = StateOf(layer);
    bool includeStart = layers_[layer].includeStart;
    // Cleared before any handler runs, so that a handler entering a state leaves the flag set for
    // that state.
    layers_[layer].includeStart = false;
    if (s.events.empty()) return true;
    unsigned resets = resets_;
    unsigned entries = layers_[layer].entries;
    // Event times within each loop the window touches; a non-looping state has one.
    int lastCycle = s.loop ? static_cast<int>(std::floor(to / s.length)) : 0;
    for (int cycle = 0; cycle <= lastCycle; ++cycle) {
        for (const auto& e : s.events) {
            // With length 2 and an event at 0.5, a step from 1.5 to 2.75 misses it in cycle 0
            // (0.5) and raises it in cycle 1 (2.5).
            float at = static_cast<float>(cycle) * s.length + e.time;
            bool due = (at > from || (includeStart && at == from)) && at <= to;
            if (!due) continue;
            Raise(s, e);
            // The order matters: resets_ is compared before layers_ is indexed, since a reset may
            // have left fewer layers or none.
            if (!IsAlive() || resets_ != resets || layers_[layer].entries != entries) return false;
        }
    }
    return true;
}

void Animator::Raise(const AnimatorState& state, const AnimationEvent& event) {
    int ran = 0;
    // Bindings are only ever appended: those added by a handler wait for the next event.
    const std::size_t count = bindings_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (bindings_[i].function != event.function) continue;
        const auto handler = bindings_[i].handler;  // binding more may move the list
        handler(event);
        ++ran;
        if (!IsAlive()) return;
    }
    // Registered component operations are a fallback: a single bound handler for the name keeps
    // the event from them.
    if (ran == 0) ran = AnimationEventReceivers::Dispatch(*sceneObject(), event);
    if (ran == 0)
        Log::DevWarning("Animator on {}: event '{}' of state '{}' has no receiver", objectName(), event.function,
                        state.name);
}

void Animator::ApplyTracks(int layer) {
    LayerPlayback& p = layers_[layer];
    const AnimatorState& s = StateOf(layer);
    // Bindings that are empty are passed over, so one missing target does not stop the other
    // tracks.
    for (std::size_t i = 0; i < p.tracks.size(); ++i)
        if (p.tracks[i]) p.tracks[i].Set(s.tracks[i].Evaluate(p.time));
}

// Compilation has matched modes to parameter types, so If and IfNot see only 0 or 1, and Equals
// and NotEqual only integers, for which rounding is exact enough.
bool Animator::Holds(const AnimatorCondition& c) const {
    float v = values_[c.parameter];
    switch (c.mode) {
        case AnimatorConditionMode::If: return v != 0;
        case AnimatorConditionMode::IfNot: return v == 0;
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        case AnimatorConditionMode::Equals: return std::lround(v) == std::lround(c.threshold);
        case AnimatorConditionMode::NotEqual: return std::lround(v) != std::lround(c.threshold);
    }
    return false;
}

// Takes the first transition that holds, at most one per layer and frame. A trigger used up by one
// layer is already cleared when later layers are checked.
void Animator::CheckTransitions(int layer) {
    const LayerPlayback& p = layers_[layer];
    const AnimatorLayer& def = controller_->layers()[layer];
    float normalized = p.loops + p.time / StateOf(layer).length;
    // Any-state transitions first, then those of the current state, each in written order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : def.transitions) {
            // A negative `from` marks an any-state transition. It is skipped when it leads to the
            // current state, which it would otherwise restart on each frame its conditions hold; a
            // transition written from a state to itself is allowed.
            bool candidate = pass == 0 ? (t.from < 0 && t.to != p.state) : t.from == p.state;
            if (!candidate) continue;
            // Loops count here: an exit time of 1.5 is reached halfway through the second loop and
            // stays reached. A non-looping state stops at 1, so a larger exit time never passes.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return Holds(c); }))
                continue;
            // Triggers are cleared only once the whole transition holds, so a failed one does not
            // use them up. Clearing before Enter keeps a trigger that a callback sets again.
            for (const auto& c : t.conditions)
                if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter] = 0;
            Enter(layer, t.to, 0);
            return;
        }
    }
}

void Animator::BindEvent(std::string function, std::function<void(const AnimationEvent&)> handler) {
    bindings_.push_back({std::move(function), std::move(handler)});
}

// The behaviour is stored even when the result is false. If the state is already playing, its
// enter callback waits for the next entry.
bool Animator::AddStateBehaviour(std::string_view state, std::shared_ptr<AnimatorStateBehaviour> behaviour) {
    behaviours_.push_back({std::string(state), std::move(behaviour)});
    if (!controller_) return false;
    for (const auto& l : controller_->layers())
        if (l.FindState(state) >= 0) return true;
    return false;
}

}  // namespace engine
