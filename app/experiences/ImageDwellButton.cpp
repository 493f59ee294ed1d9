/*
 * Runs a dwell from focus to completion. Focus shows the loading image, held frames fill it, and a
 * full dwell or a tap calls the derived class's OnFocusComplete. Losing focus clears the progress.
 */
#include "app/experiences/ImageDwellButton.h"

#include "app/gaze/GazeDwell.h"

namespace app {

void ImageDwellButton::OnFocusStart(engine::RaycastHit) {
    DisplayReticle(true);
    isLoading = true;
}

void ImageDwellButton::OnFocusHeld(engine::RaycastHit) {
    if (!CanDwell()) return;
    if (!AdvanceDwell(loadTime, currentLoadTime, engine::Time::deltaTime(),
                      [this](float p) { UpdateReticleLoad(p); }))
        return;
    // The image is filled before completing, because a derived OnFocusComplete may reset the
    // button or destroy its object.
    UpdateReticleLoad(1);
    OnFocusComplete();
}

void ImageDwellButton::OnFocusEnd(engine::RaycastHit) {
    if (updateGazeReticle) {
        currentLoadTime = 0;
        UpdateReticleLoad(0);
    }
    ResetButton();
    isLoading = false;
}

void ImageDwellButton::ResetButton() {
    currentLoadTime = 0;
    UpdateReticleLoad(0);
    isLoading = false;
}

void ImageDwellButton::UpdateReticleLoad(float normalisedPercentage) {
    // IsLoading() guards the image pointer, so an override must not return true without an image.
    if (IsLoading()) loadingImage->SetFillAmount(normalisedPercentage);
}

void ImageDwellButton::DisplayReticle(bool display) {
    if (IsLoading()) loadingImage->sceneObject()->SetActive(display);
}

void ImageDwellButton::OnFrame() {
    if (isLoading && PrimaryPointerPressedThisFrame()) OnTapped();
}

}  // namespace app
