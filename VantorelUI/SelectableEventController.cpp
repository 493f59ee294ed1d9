/*
 * ClickButton and ClickToggle raise the optional pre-click and then either hand over to onAnimate
 * or go straight to InvokeClick. A plain button click reports false as its value.
 */
#include "VantorelUI/SelectableEventController.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void SelectableEventController::OnCreate() { GetRequiredComponents(); }

void SelectableEventController::OnEnable() { RegisterDelegates(true); }

void SelectableEventController::OnDisable() { RegisterDelegates(false); }

void SelectableEventController::GetRequiredComponents() { selectable = GetComponent<engine::Selectable>(); }

void SelectableEventController::RegisterDelegates(bool) {}

void SelectableEventController::ClickButton() {
    if (usePreButtonClick) onPreClick.Invoke();
    PerformClick(false);
}

void SelectableEventController::ClickToggle(bool value) {
    if (usePreButtonClick) onPreClick.Invoke();
    PerformClick(value);
}

void SelectableEventController::PerformClick(bool value) {
    // Returns without clicking: whoever handles onAnimate has to call InvokeClick to finish.
    if (animateButton) {
        onAnimate.Invoke();
        return;
    }
    InvokeClick(value);
}

void SelectableEventController::InvokeClick(bool value) {
    if (!useButtonClick) return;
    onClick.Invoke();
    onValueChanged.Invoke(value);
}

// Does not look at useButtonClick, so it raises onClick even when normal clicks are turned off.
void SelectableEventController::InvokeButtonClickAfterValidation() { onClick.Invoke(); }

void SelectableEventController::SetInteractable(bool interactive) {
    // Looks the control up again in case this is called before OnCreate. The notification below
    // goes out even if no control is found.
    if (!selectable) GetRequiredComponents();
    if (selectable) selectable->SetInteractable(interactive);
    onInteractableChanged.Invoke();
}

}  // namespace Vantorel::UI
