#pragma once
// A compiled animator controller: parameters, and layers of named states (length, loop,
// key-framed property tracks, timed events) joined by transitions with conditions. Shared by
// every Animator that plays it; never changes once created.
#include "platform/engine/animation/AnimatorDefinition.h"
#include "platform/engine/animation/PropertyBindings.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class TrackInterpolation { Linear, Constant };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type;
    float defaultValue;
};

struct AnimationKey {
    float time;
    PropertyValue value;
};

struct AnimationTrack {
    std::string path;
    std::string type;
    std::string property;
    TrackInterpolation interpolation;
    std::vector<AnimationKey> keys;  // by time, at least one

    // Holds the first and last keys outside their range.
    PropertyValue Evaluate(float time) const;
};

struct AnimationEvent {
    float time;
    std::string function;
    float floatParameter;
    int intParameter;
    std::string stringParameter;
};

struct AnimatorState {
    std::string name;
    float length;
    bool loop;
    float speed;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time
};

struct AnimatorCondition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold;
};

struct AnimatorTransition {
    int from;  // -1: any state
    int to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime;
    float exitTime;
};

struct AnimatorLayer {
    std::string name;
    int defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int FindState(std::string_view name) const;  // -1 when absent
};

class AnimatorController {
public:
    // Checks `definition`; on a fault, null and an error line naming `source` and the field.
    static std::shared_ptr<const AnimatorController> Create(const AnimatorDefinition& definition,
                                                            std::string_view source = "animator");
    // Reads the data asset at `path` under the content folder's "Resources".
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int FindParameter(std::string_view name) const;  // -1 when absent

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

}  // namespace engine
