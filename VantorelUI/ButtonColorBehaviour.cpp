/*
 * Refreshes the button's colours when its controller reports a change of interactability, by
 * registering the inherited UpdateState while enabled.
 */
#include "VantorelUI/ButtonColorBehaviour.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void ButtonColorBehaviour::OnEnable() {
    // IsInteractable reaches the control through this reference, so it is looked up before the
    // base enables; without a controller only the groups decide.
    if (!buttonEventController) buttonEventController = GetComponent<ButtonEventController>();
    if (buttonEventController)
        buttonEventController->onInteractableChanged.Register(true, static_cast<UIEventDataBehaviour*>(this),
                                                              &UIEventDataBehaviour::UpdateState);
    ColorDataBehaviour::OnEnable();
}

void ButtonColorBehaviour::OnDisable() {
    ColorDataBehaviour::OnDisable();
    if (buttonEventController)
        buttonEventController->onInteractableChanged.Remove(static_cast<UIEventDataBehaviour*>(this),
                                                            &UIEventDataBehaviour::UpdateState);
}

}  // namespace Vantorel::UI
