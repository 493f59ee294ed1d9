/*
 * Clicks a button after a completed dwell, or at once on a pointer press during it. Focus sets
 * isLoading, held calls advance the dwell, and both routes end in OnFocusComplete, whose reset
 * clears isLoading. Further held calls then just reset, so each focus start gives at most one
 * click.
 */
#include "app/gaze/GazeButtonSimpleClick.h"

#include "app/gaze/GazeDwell.h"

namespace app {

void GazeButtonSimpleClick::OnFocusStart(engine::RaycastHit) { isLoading = true; }

void GazeButtonSimpleClick::OnFocusHeld(engine::RaycastHit) {
    if (!isLoading) {
        ResetButton();
        return;
    }
    if (!AdvanceDwell(loadTime, currentLoadTime, engine::Time::deltaTime(), [this](float p) { SetProgress(p); }))
        return;
    engine::Ref<GazeButtonSimpleClick> self(this);
    OnFocusComplete();
    if (self) SetProgress(1);
}

void GazeButtonSimpleClick::OnFocusEnd(engine::RaycastHit) {
    if (updateGazeReticle) {
        currentLoadTime = 0;
        SetProgress(0);
    }
    isLoading = false;
    ResetButton();
}

void GazeButtonSimpleClick::OnFocusComplete() {
    // The click handler may destroy this component, so self is tested before members are touched
    // again.
    engine::Ref<GazeButtonSimpleClick> self(this);
    if (button) button->onClick.Invoke();
    if (self) ResetButton();
}

void GazeButtonSimpleClick::ResetButton() {
    currentLoadTime = 0;
    SetProgress(0);
    isLoading = false;
}

void GazeButtonSimpleClick::OnFrame() {
    if (!isLoading || !PrimaryPointerPressedThisFrame()) return;
    engine::Ref<GazeButtonSimpleClick> self(this);
    OnFocusComplete();
    if (self) SetProgress(1);
}

void GazeButtonSimpleClick::SetProgress(float fill) {
    if (loadingImage) loadingImage->SetFillAmount(fill);
}

}  // namespace app
