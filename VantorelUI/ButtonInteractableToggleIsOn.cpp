#include "VantorelUI/ButtonInteractableToggleIsOn.h"

#include "platform/engine/SceneObject.h"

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

void ButtonInteractableToggleIsOn::CheckToggles(bool) { Check(); }

void ButtonInteractableToggleIsOn::Check() {
    if (!selectableEventController) return;
    bool anyOn = false;
    for (auto& toggle : toggles)
        if (toggle && toggle->IsOn()) anyOn = true;
    selectableEventController->SetInteractable(anyOn);
}

}  // namespace Vantorel::UI
