#pragma once
// The Goggles close button of the photo opportunity: a dwell (or a tap while looking at it)
// returns to the menu.
#include "app/gaze/GazeButton.h"
#include "app/gaze/ReticleLoader.h"

namespace app {

class PhotoOPManager;

class GazePhotoOPCloseButton : public GazeButton {
public:
    bool updateGazeReticle = true;
    float loadTime = 2;
    float currentLoadTime = 0;
    engine::Ref<ReticleLoader> reticle;
    engine::Ref<PhotoOPManager> manager;
    bool isLoading = false;

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;

    void OnFrame() override;

private:
    void SetLoader(float fill);
};

}  // namespace app
