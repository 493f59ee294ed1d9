#pragma once
// The events this system adds to the interface layer's: gaze, push, enter and exit by a pointer
// while another already hovers, clicks from a screen tap, and the markers that keep the
// selection or judge a pointer.
#include "VantorelEventSystem/PointerEventRecords.h"
#include "platform/engine/ui/EventHandlers.h"

namespace Vantorel::Events {

class Pointer;

// Sent every frame a gaze pointer hovers the object, with the time it has rested there.
class IGazeHandler : public virtual engine::IEventHandler {
public:
    virtual void OnGaze(GazePointerEventData& eventData) = 0;
};

class IPushHandler : public virtual engine::IEventHandler {
public:
    virtual void OnPush(PushPointerEventData& eventData) = 0;
};

// Enter and exit by a pointer while another pointer hovers the object too. Named apart from the
// plain enter and exit so a component can handle both kinds differently.
class IAdditionalPointerEnterHandler : public virtual engine::IEventHandler {
public:
    virtual void OnAdditionalPointerEnter(engine::PointerEventData& eventData) = 0;
};
class IAdditionalPointerExitHandler : public virtual engine::IEventHandler {
public:
    virtual void OnAdditionalPointerExit(engine::PointerEventData& eventData) = 0;
};

// Pressing an object with this (or under a parent with it) never changes the selection.
class IDontChangeSelectionHandler : public virtual engine::IEventHandler {};

// A click delivered by a screen tap rather than by a pointer.
class IGlobalClickHandler : public virtual engine::IEventHandler {
public:
    virtual void InvokeClick() = 0;
};

// Lets an object decide whether a pointer over it counts as valid.
class IValidPointer : public virtual engine::IEventHandler {
public:
    virtual bool IsValidPointer(const Pointer& pointer) const = 0;
};

}  // namespace Vantorel::Events
