/*
 * Feeds the engine button's onClick into the ClickButton of the base class.
 */
#include "VantorelUI/ButtonEventController.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

engine::Button* ButtonEventController::Button() {
    if (!button) button = GetComponent<engine::Button>();
    return button.get();
}

void ButtonEventController::GetRequiredComponents() {
    SelectableEventController::GetRequiredComponents();
    button = GetComponent<engine::Button>();
}

void ButtonEventController::RegisterDelegates(bool add) {
    // Button() looks the button up on demand, so this does not depend on GetRequiredComponents
    // having run; without a button nothing is registered.
    if (engine::Button* b = Button())
        b->onClick.Register(add, static_cast<SelectableEventController*>(this), &SelectableEventController::ClickButton);
}

}  // namespace Vantorel::UI
