/*
 * Tracks pointer, selection and interaction flags from events and derives one visual state from
 * them on request. Selecting goes through the event system, and hasSelection_ follows only from
 * its select and deselect events or from being disabled.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    EventSystem* system = EventSystem::current();
    if (!on && system && system->currentSelectedObject() == sceneObject()) system->SetSelectedObject(nullptr);
}

SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: a selected control under the pointer reports Selected, and a
    // press dragged off the control no longer reports Pressed.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    if (system && !system->alreadySelecting()) system->SetSelectedObject(sceneObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (IsInteractable()) Select();
    // Recorded even when the control cannot be used; the state query puts Disabled first anyway.
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::OnInterfaceGroupChanged() {
    // Cached so IsInteractable needs no walk up the parents; it is refreshed on group changes and
    // on enable.
    groupsAllowInteraction_ = InterfaceGroup::AllowsInteraction(sceneObject());
}

void Selectable::OnEnable() { OnInterfaceGroupChanged(); }

void Selectable::OnDisable() {
    // Cleared here because a disabled control cannot count on the matching exit, up or deselect
    // events.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    EventSystem* system = EventSystem::current();
    // A selection change already under way is left to finish by itself.
    if (system && system->currentSelectedObject() == sceneObject() && !system->alreadySelecting())
        system->SetSelectedObject(nullptr);
}

}  // namespace engine
