#pragma once
// Which component operations an animation event may call by name. A component type registers
// its operations once; an event then reaches every component of that type on the animator's
// object.
#include "platform/engine/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct AnimationEvent;

namespace AnimationEventReceivers {

// Calls `operation` on `component` when it is of the registered type; false when it is not.
using Receiver = std::function<bool(Component& component, const AnimationEvent& event)>;

void RegisterReceiver(std::string function, Receiver receiver);

template <typename T>
void Register(std::string function, std::function<void(T&, const AnimationEvent&)> operation) {
    RegisterReceiver(std::move(function), [operation](Component& c, const AnimationEvent& e) {
        auto* target = dynamic_cast<T*>(&c);
        if (!target) return false;
        operation(*target, e);
        return true;
    });
}

// Runs the event on every registered receiver among `object`'s components; how many ran.
int Dispatch(SceneObject& object, const AnimationEvent& event);

}  // namespace AnimationEventReceivers
}  // namespace engine
