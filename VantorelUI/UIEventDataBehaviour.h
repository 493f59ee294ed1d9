#pragma once
// Tracks the pointer, press and selection state of an interface element from the pointer
// events and derives one visual state from it, which a derived behaviour shows.
#include "platform/engine/Component.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/InterfaceGroup.h"

namespace Vantorel::UI {

class UIEventDataBehaviour : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::ISelectHandler,
                             public engine::IDeselectHandler,
                             public engine::IInterfaceGroupChangeHandler {
public:
    enum class State : int { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3, None = 4 };

    float duration = 0.1f;  // seconds a state change takes to show

    bool isPointerInside() const { return isPointerInside_; }
    bool isPointerDown() const { return isPointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    virtual void ApplyState(State state) = 0;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnDeselect(engine::BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override {}
    virtual bool IsInteractable() const { return m_GroupsAllowInteraction; }

    void OnInterfaceGroupChanged() override;

    // The state the flags give now.
    State CurrentState() const;
    // Recomputes the state and applies it.
    void UpdateState();

protected:
    // Applies `state` with no fade.
    void ApplyStateAtOnce(State state);

    bool m_GroupsAllowInteraction = true;

private:
    void ReadGroups();

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace Vantorel::UI
