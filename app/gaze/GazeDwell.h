#pragma once
// The dwell pattern the gaze buttons share: one step per focused frame towards `loadTime`,
// and the screen tap that completes a loading button at once.
#include "platform/engine.h"

namespace app {

// The dwell step. Adds the frame time to `currentLoadTime` while it is below a positive
// `loadTime`, showing the progress through `showProgress(fraction)`; returns true (with
// `currentLoadTime` = `loadTime`) when the dwell is complete, for the caller to fill and complete
// in its own order.
template <typename ShowProgress>
bool AdvanceDwell(float loadTime, float& currentLoadTime, float deltaTime, ShowProgress&& showProgress) {
    if (loadTime > 0 && currentLoadTime < loadTime) {
        currentLoadTime += deltaTime;
        if (currentLoadTime < loadTime) {
            showProgress(currentLoadTime / loadTime);
            return false;
        }
    }
    currentLoadTime = loadTime;
    return true;
}

// The primary pointer went down this frame: mouse button 0 or the first touch.
bool PrimaryPointerPressedThisFrame();

}  // namespace app
