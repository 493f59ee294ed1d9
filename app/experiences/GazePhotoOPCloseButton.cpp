/*
 * Turns a held gaze or a press into a return to the menu. Held frames feed the dwell and show its
 * progress on the shared reticle, and both routes end in OnFocusComplete.
 */
#include "app/experiences/GazePhotoOPCloseButton.h"

#include "app/experiences/PhotoOPManager.h"
#include "app/gaze/GazeDwell.h"

namespace app {

void GazePhotoOPCloseButton::OnFocusStart(engine::RaycastHit) { isLoading = true; }

void GazePhotoOPCloseButton::OnFocusHeld(engine::RaycastHit) {
    if (!AdvanceDwell(loadTime, currentLoadTime, engine::Time::deltaTime(), [this](float p) { SetLoader(p); }))
        return;
    SetLoader(1);
    OnFocusComplete();
}

void GazePhotoOPCloseButton::OnFocusEnd(engine::RaycastHit) {
    if (updateGazeReticle) {
        currentLoadTime = 0;
        SetLoader(0);
    }
    isLoading = false;
}

void GazePhotoOPCloseButton::OnFocusComplete() {
    if (manager) manager->ReturnToMenu();
}

void GazePhotoOPCloseButton::ResetButton() {
    currentLoadTime = 0;
    SetLoader(0);
    isLoading = false;
}

void GazePhotoOPCloseButton::OnFrame() {
    // Focus start sets isLoading and focus end or a reset clears it, so a press without focus is
    // ignored.
    if (isLoading && PrimaryPointerPressedThisFrame()) OnFocusComplete();
}

void GazePhotoOPCloseButton::SetLoader(float fill) {
    if (reticle) reticle->UpdateReticleLoad(fill);
}

}  // namespace app
