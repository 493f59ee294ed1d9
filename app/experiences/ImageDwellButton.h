#pragma once
// The dwell button of the AR experiences: the gaze fills its own loading image and completes
// it at `loadTime`, and a screen tap while it has focus completes it at once. Derived buttons
// say what completing does and when the dwell may run.
#include "app/gaze/GazeButton.h"
#include "platform/engine.h"
#include "platform/engine/ui/Image.h"

namespace app {

class ImageDwellButton : public GazeButton {
public:
    float currentLoadTime = 0;
    engine::Ref<engine::Image> loadingImage;
    bool updateGazeReticle = true;
    float loadTime = 1.5f;
    bool isLoading = false;  // true while the button has gaze focus

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void ResetButton() override;

    // The loading image's fill and shown state, when IsLoading() holds.
    void UpdateReticleLoad(float normalisedPercentage);
    void DisplayReticle(bool display);

    void OnFrame() override;

protected:
    virtual bool IsLoading() const { return static_cast<bool>(loadingImage); }
    // Whether a focused frame advances the dwell.
    virtual bool CanDwell() const { return updateGazeReticle; }
    // The tap shortcut: completes.
    virtual void OnTapped() { OnFocusComplete(); }
};

}  // namespace app
