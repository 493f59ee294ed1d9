#pragma once
// The base of the interface controls: whether it can be used (its own flag and the enclosing
// interface groups), the pointer and selection state it is in, and selection on press.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/InterfaceGroup.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IInterfaceGroupChangeHandler {
public:
    Ref<Graphic> targetGraphic;  // the graphic state behaviours tint

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Its own flag, and no enclosing group forbids interaction.
    bool IsInteractable() const { return interactable_ && groupsAllowInteraction_; }

    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }
    SelectionState currentSelectionState() const;

    // Makes this the current event system's selection.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnInterfaceGroupChanged() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    bool groupsAllowInteraction_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine
