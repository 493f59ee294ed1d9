#pragma once
// Writes an animator definition in code, as a JSON asset would hold it:
//
//   auto controller = AnimatorControllerBuilder()
//       .Trigger("Open")
//       .State("Idle", 1.f, /*loop=*/true)
//       .State("Wave", 0.5f).Track("Fin", "Transform", "localEulerAngles", {{0, 0, 0, 0}, {0.5f, 0, 0, 30}})
//                           .Event(0.5f, "EndAnimation")
//       .Transition("Idle", "Wave").When("Open")
//       .Transition("Wave", "Idle").ExitTime(1.f)
//       .Build("wave animator");
//
// Each call adds to the last layer, state or transition started.
#include "platform/engine/animation/AnimatorController.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorControllerBuilder {
public:
    // Parameters.
    AnimatorControllerBuilder& Float(std::string name, float value = 0);
    AnimatorControllerBuilder& Int(std::string name, int value = 0);
    AnimatorControllerBuilder& Bool(std::string name, bool value = false);
    AnimatorControllerBuilder& Trigger(std::string name);

    // A further layer; states go to the first one until this is called.
    AnimatorControllerBuilder& Layer(std::string name);
    AnimatorControllerBuilder& DefaultState(std::string name);

    // States and what they play.
    AnimatorControllerBuilder& State(std::string name, float length, bool loop = false);
    AnimatorControllerBuilder& Speed(float speed);
    // Keys are {time, value...}.
    AnimatorControllerBuilder& Track(std::string path, std::string type, std::string property,
                                     std::vector<std::vector<float>> keys, std::string interpolation = "Linear");
    AnimatorControllerBuilder& Event(float time, std::string function);
    AnimatorControllerBuilder& Event(AnimationEventDefinition event);

    // Transitions and their conditions.
    AnimatorControllerBuilder& Transition(std::string from, std::string to);
    AnimatorControllerBuilder& AnyStateTransition(std::string to);
    // `mode` as in a definition: If, IfNot, Greater, Less, Equals, NotEqual.
    AnimatorControllerBuilder& When(std::string parameter, std::string mode = "If", float threshold = 0);
    AnimatorControllerBuilder& ExitTime(float normalizedTime);

    const AnimatorDefinition& definition() const { return definition_; }
    // The checked controller; null (and an error line naming `source`) on a fault.
    std::shared_ptr<const AnimatorController> Build(std::string_view source = "builder") const;

private:
    AnimatorLayerDefinition& CurrentLayer();
    AnimatorStateDefinition* CurrentState();
    AnimatorTransitionDefinition* CurrentTransition();

    AnimatorDefinition definition_;
};

}  // namespace engine
