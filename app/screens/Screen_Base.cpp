/*
 * Caches the shared controller at creation and sends screen changes through it, doing nothing
 * without one.
 */
#include "app/screens/Screen_Base.h"

#include "app/screens/MenuUIController.h"

namespace app {

void Screen_Base::OnCreate() { menuUIController = MenuUIController::Instance(); }

void Screen_Base::MoveTo(ScreenID next) {
    if (menuUIController) menuUIController->ToggleScreenVisibility(screenIdentifier, next);
}

}  // namespace app
