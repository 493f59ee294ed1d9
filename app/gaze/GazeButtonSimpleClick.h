#pragma once
// A dwell button that clicks an interface button when the gaze has rested on it for
// `loadTime` seconds, or at once on a screen tap while it is loading.
#include "app/gaze/GazeButton.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace app {

class GazeButtonSimpleClick : public GazeButton {
public:
    float loadTime = 0;
    engine::Ref<engine::Image> loadingImage;  // optional
    engine::Ref<engine::Button> button;        // its click is fired on completion
    bool isLoading = false;
    float currentLoadTime = 0;
    bool updateGazeReticle = true;  // when false focus end keeps the progress

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;

    void OnFrame() override;

private:
    void SetProgress(float fill);
};

}  // namespace app
