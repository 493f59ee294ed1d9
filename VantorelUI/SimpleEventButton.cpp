/*
 * Lets hovering act as a click, on entering, leaving or both, as the two flags choose. It calls
 * InvokeClick directly instead of ClickButton, with false as the value.
 */
#include "VantorelUI/SimpleEventButton.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void SimpleEventButton::OnCreate() {
    if (!buttonEventController) buttonEventController = GetComponent<ButtonEventController>();
}

void SimpleEventButton::OnPointerEnter(engine::PointerEventData&) {
    if (useOnEnter && buttonEventController) buttonEventController->InvokeClick(false);
}

void SimpleEventButton::OnPointerExit(engine::PointerEventData&) {
    if (useOnExit && buttonEventController) buttonEventController->InvokeClick(false);
}

}  // namespace Vantorel::UI
