#pragma once
// A pointer of the touchable event system: one or more rays, the flags its source sets for the
// frame, and its event record. Sources own their pointers and list them with the system.
#include "VantorelEventSystem/Ray.h"
#include "platform/engine/Event.h"
#include "platform/engine/Physics.h"
#include "platform/engine/ui/EventDispatch.h"

#include <memory>
#include <vector>

namespace Vantorel::Events {

// A kind of event handler: true when the object has an enabled handler of that kind.
using EventHandlerKind = bool (*)(const engine::SceneObject*);
template <typename H>
EventHandlerKind HandlerKindOf() {
    return &engine::EventDispatch::CanHandle<H>;
}

class Pointer {
public:
    explicit Pointer(std::unique_ptr<engine::PointerEventData> record) : data(std::move(record)) {}
    virtual ~Pointer() = default;
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    bool enabled = true;
    // A pointer that does not trigger events is still cast but sends nothing; a press it holds
    // is released without a click.
    bool triggersEvents = true;
    // Set by the source for the frame; cleared once the pointer is processed.
    bool pressed = false;
    bool released = false;
    bool needsValidation = false;
    std::vector<EventHandlerKind> validTypes;  // handlers that make an object usable
    std::unique_ptr<engine::PointerEventData> data;
    unsigned layermask = engine::Layers::kEverything;
    engine::Event<> onProcessed;

    // Called by the system just before it processes an enabled pointer: a source that reads a
    // device sets the frame's flags here, so what happens in a frame reaches handlers in it.
    virtual void ReadInput() {}
    virtual int GetRayCount() const { return 1; }
    // The base pointer is a point at the origin.
    virtual Ray GetRay(int index);
    // After the pointer has been processed: onProcessed, then the frame's flags are cleared.
    virtual void OnProcess();

    // Whether the pointer is over something it can use.
    bool IsValid() const;
};

}  // namespace Vantorel::Events
