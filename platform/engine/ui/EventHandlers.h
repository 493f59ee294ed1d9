/*
 * Gives each event its own small interface with one callback, so a component opts in just by
 * inheriting the ones it wants. EventDispatch finds them with dynamic_cast on a target's
 * components and calls the matching method. The record arrives by mutable reference, so what one
 * handler changes, including the used mark, is seen by the next.
 */
#pragma once
// The interfaces through which interface components receive events. A component implements
// the ones it handles; the event system finds them on the target object (or its nearest
// ancestor that has one, for hierarchy dispatch).
#include "platform/engine/ui/EventData.h"

namespace engine {

// Inherited virtually, so a component with several handler interfaces holds one shared base and
// converts to it without ambiguity.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
};

class IPointerEnterHandler : public virtual IEventHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
// Selection events carry the base record because code can select without a pointer:
// SetSelectedObject makes a plain BaseEventData when given none. Don't assume a PointerEventData
// here.
class ISelectHandler : public virtual IEventHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class IUpdateSelectedHandler : public virtual IEventHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

}  // namespace engine
