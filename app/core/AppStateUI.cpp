/*
 * Flips a stored flag and drives the AR torch from it.
 */
#include "app/core/AppStateUI.h"

#include "platform/ar.h"

namespace app {

void AppStateUI::ToggleFlash() {
    isFlashOn = !isFlashOn;
    ar::SetTorch(isFlashOn);
}

}  // namespace app
