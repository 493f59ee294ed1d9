/*
 * Turns gaze input off once the upgrade notice is shown, and on again before the base Close raises
 * the event that may destroy it.
 */
#include "app/core/popups/UpgradePopUp.h"

#include "app/gaze/GazeInputManager.h"

namespace app {

void SetGazeInputAllowed(bool allowed) {
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(allowed);
}

void UpgradePopUp::Open(const std::string& data) {
    PopUp::Open(data);
    SetGazeInputAllowed(false);
}

void UpgradePopUp::Close(const std::string& data) {
    SetGazeInputAllowed(true);
    PopUp::Close(data);
}

}  // namespace app
