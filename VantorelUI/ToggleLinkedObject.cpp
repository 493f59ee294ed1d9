/*
 * Sets an object's active state from a toggle, on each reported change and whenever this component
 * is enabled. The listener stays from creation to destruction, so disabling this component does
 * not stop the object following the toggle.
 */
#include "VantorelUI/ToggleLinkedObject.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void ToggleLinkedObject::OnCreate() {
    if (!toggleEventController) toggleEventController = GetComponent<ToggleEventController>();
    if (toggleEventController)
        toggleEventController->onValueChanged.Register(true, this, &ToggleLinkedObject::ToggleChanged);
}

void ToggleLinkedObject::OnEnable() { Apply(); }

void ToggleLinkedObject::OnDestroy() {
    if (toggleEventController) toggleEventController->onValueChanged.Remove(this, &ToggleLinkedObject::ToggleChanged);
}

// Ignores the reported value because Apply reads the toggle itself.
void ToggleLinkedObject::ToggleChanged(bool) { Apply(); }

void ToggleLinkedObject::Apply() {
    if (toggleObject && toggleEventController) toggleObject->SetActive(toggleEventController->IsOn());
}

}  // namespace Vantorel::UI
