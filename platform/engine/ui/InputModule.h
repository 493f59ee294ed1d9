#pragma once
// The part of an event system that turns one kind of input into interface events. The event
// system on the same object runs its first enabled module once a frame.
#include "platform/engine/Component.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine {

class InputModule : public Component {
public:
    virtual void Process() = 0;
    EventSystem* eventSystem() const { return GetComponent<EventSystem>(); }
};

}  // namespace engine
