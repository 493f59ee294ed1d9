/*
 * Recomputes a control's interactability from the whole toggle list when a toggle changes and when
 * the component is enabled. Its handlers stay registered from creation to destruction, not just
 * while enabled.
 */
#include "VantorelUI/ButtonInteractableToggleIsOn.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Vantorel::UI {

void ButtonInteractableToggleIsOn::OnCreate() {
    if (!selectableEventController) selectableEventController = GetComponent<SelectableEventController>();
    for (auto& toggle : toggles)
        if (toggle) toggle->onValueChanged.Register(true, this, &ButtonInteractableToggleIsOn::CheckToggles);
}

void ButtonInteractableToggleIsOn::OnEnable() { Check(); }

void ButtonInteractableToggleIsOn::OnDestroy() {
    for (auto& toggle : toggles)
        if (toggle) toggle->onValueChanged.Remove(this, &ButtonInteractableToggleIsOn::CheckToggles);
}

// The new value is ignored, as one toggle going off says nothing about the others.
void ButtonInteractableToggleIsOn::CheckToggles(bool) { Check(); }

void ButtonInteractableToggleIsOn::Check() {
    if (!selectableEventController) return;
    // Null entries count as off, and an empty list gives false.
    const bool anyOn = std::any_of(toggles.begin(), toggles.end(), [](auto& toggle) { return toggle && toggle->IsOn(); });
    selectableEventController->SetInteractable(anyOn);
}

}  // namespace Vantorel::UI
