/*
 * Finds the toggle on its own object when needed, reads and sets its value, and passes its value
 * changes to the base controller's ClickToggle. With no toggle, IsOn gives false and SetIsOn does
 * nothing.
 */
#include "VantorelUI/ToggleEventController.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

engine::Toggle* ToggleEventController::Toggle() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    return toggle.get();
}

bool ToggleEventController::IsOn() {
    engine::Toggle* t = Toggle();
    return t && t->isOn();
}

void ToggleEventController::SetIsOn(bool on) {
    if (engine::Toggle* t = Toggle()) t->SetIsOn(on);
}

void ToggleEventController::GetRequiredComponents() {
    SelectableEventController::GetRequiredComponents();
    // Looks the toggle up even when one is already set, replacing the earlier reference.
    toggle = GetComponent<engine::Toggle>();
}

void ToggleEventController::RegisterDelegates(bool add) {
    if (engine::Toggle* t = Toggle())
        t->onValueChanged.Register(add, static_cast<SelectableEventController*>(this),
                                   &SelectableEventController::ClickToggle);
}

}  // namespace Vantorel::UI
