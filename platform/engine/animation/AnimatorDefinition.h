#pragma once
// The written form of an animator controller, as stored in a JSON data asset or filled in by
// AnimatorControllerBuilder. AnimatorController::Create checks it and compiles it.
//
// {"parameters": [{"name": "Open", "type": "Trigger"}, {"name": "IdleIndex", "type": "Int"}],
//  "layers": [{"name": "Base", "defaultState": "Idle",
//    "states": [{"name": "Idle", "length": 1, "loop": true},
//               {"name": "Wave", "length": 0.5,
//                "tracks": [{"path": "Fin", "type": "Transform", "property": "localEulerAngles",
//                            "keys": [[0, 0, 0, 0], [0.5, 0, 0, 30]]}],
//                "events": [{"time": 0.5, "function": "EndAnimation"}]}],
//    "transitions": [{"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Open", "mode": "If"}]},
//                    {"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}]}
#include "platform/engine/Json.h"

#include <string>
#include <vector>

namespace engine {

struct AnimatorParameterDefinition {
    std::string name;
    std::string type = "Float";  // Float, Int, Bool, Trigger
    float defaultValue = 0;
};
TW_RECORD(AnimatorParameterDefinition, name, type, defaultValue)

struct AnimationTrackDefinition {
    std::string path;      // child path below the animator's object; empty: the object itself
    std::string type;      // "Transform", "SceneObject" or a registered component type
    std::string property;  // a property registered for that type
    std::string interpolation = "Linear";  // Linear, Constant
    std::vector<std::vector<float>> keys;  // [time, value...] with one value per float of the property
};
TW_RECORD(AnimationTrackDefinition, path, type, property, interpolation, keys)

struct AnimationEventDefinition {
    float time = 0;  // seconds into the state
    std::string function;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};
TW_RECORD(AnimationEventDefinition, time, function, floatParameter, intParameter, stringParameter)

struct AnimatorStateDefinition {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    std::vector<AnimationTrackDefinition> tracks;
    std::vector<AnimationEventDefinition> events;
};
TW_RECORD(AnimatorStateDefinition, name, length, loop, speed, tracks, events)

struct AnimatorConditionDefinition {
    std::string parameter;
    std::string mode = "If";  // If, IfNot (bool, trigger); Greater, Less (float, int); Equals, NotEqual (int)
    float threshold = 0;
};
TW_RECORD(AnimatorConditionDefinition, parameter, mode, threshold)

struct AnimatorTransitionDefinition {
    std::string from;        // ignored for an any-state transition
    bool anyState = false;   // from every state but the target itself
    std::string to;
    std::vector<AnimatorConditionDefinition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;      // normalised time of `from` before which the transition waits
};
TW_RECORD(AnimatorTransitionDefinition, from, anyState, to, conditions, hasExitTime, exitTime)

struct AnimatorLayerDefinition {
    std::string name = "Base Layer";
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateDefinition> states;
    std::vector<AnimatorTransitionDefinition> transitions;
};
TW_RECORD(AnimatorLayerDefinition, name, defaultState, states, transitions)

struct AnimatorDefinition {
    std::vector<AnimatorParameterDefinition> parameters;
    std::vector<AnimatorLayerDefinition> layers;
};
TW_RECORD(AnimatorDefinition, parameters, layers)

}  // namespace engine
