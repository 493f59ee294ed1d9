/*
 * Copies a toggle's on state into every colour entry, then has the state shown again. While
 * enabled it listens to the toggle's value and to the controller's interactable changes; enabling
 * also reads the current value, since changes made while disabled were not heard.
 */
#include "VantorelUI/ToggleColorBehaviour.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void ToggleColorBehaviour::SetDataActive(bool isOn) {
    for (ToggleColorData& entry : colorData) entry.isOn = isOn;
    UpdateState();
}

void ToggleColorBehaviour::OnEnable() {
    if (!toggleEventController) toggleEventController = GetComponent<ToggleEventController>();
    RegisterDelegates(true);
    if (toggleEventController) {
        for (ToggleColorData& entry : colorData) entry.isOn = toggleEventController->IsOn();
    }
    // Comes after the entries are updated, so what the base shows uses the toggle's present value.
    ColorDataBehaviour::OnEnable();
}

void ToggleColorBehaviour::OnDisable() {
    ColorDataBehaviour::OnDisable();
    RegisterDelegates(false);
}

void ToggleColorBehaviour::RegisterDelegates(bool add) {
    if (!toggleEventController) return;
    if (engine::Toggle* toggle = toggleEventController->Toggle())
        toggle->onValueChanged.Register(add, this, &ToggleColorBehaviour::SetDataActive);
    toggleEventController->onInteractableChanged.Register(add, static_cast<UIEventDataBehaviour*>(this),
                                                          &UIEventDataBehaviour::UpdateState);
}

}  // namespace Vantorel::UI
