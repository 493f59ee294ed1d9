/*
 * Sets the ring's fill; with disableCanvas off the canvas is activated even at 0.
 */
#include "app/gaze/ReticleLoader.h"

namespace app {

void ReticleLoader::UpdateReticleLoad(float normalisedPercentage) {
    if (!loadingImage) return;
    loadingImage->SetFillAmount(normalisedPercentage);
    if (canvas) canvas->SetActive(!(normalisedPercentage == 0.f && disableCanvas));
}

}  // namespace app
