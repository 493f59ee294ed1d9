/*
 * Passes the button's control type to the mini menu and picks the button's background by comparing
 * the selected type with its own.
 */
#include "app/menu/ViewerModeSwitch.h"

#include "app/menu/MiniMenuController.h"

namespace app {

void ViewerModeSwitch::SwitchToModeType() {
    if (miniMenuController) miniMenuController->ViewerModeSwitched(desiredControlType);
}

void ViewerModeSwitch::ShowModeSelected(ExperienceControlType controlType) {
    // Sprite 1 marks the selected mode; a list too short for the index leaves the image unchanged.
    const std::size_t index = controlType == desiredControlType ? 1 : 0;
    if (backgroundImage && index < buttonSprites.size()) backgroundImage->sprite = buttonSprites[index];
}

}  // namespace app
