/*
 * Applies a slider value to a renderer's material as its render queue and shows the same whole
 * number in a label; either target may be unset.
 */
#include "app/art/FeedMaterialQueue.h"

#include <algorithm>
#include <cmath>

namespace app {

void FeedMaterialQueue::OnUpdateSlider(float newQueueNo) {
    // Clamping lets NaN through, and NaN cannot be converted to int, so it is dropped first.
    if (!std::isfinite(newQueueNo)) return;
    const int queue = static_cast<int>(std::clamp(newQueueNo, 0.f, 10000.f));
    if (webcamRender) {
        if (auto material = webcamRender->material()) material->SetRenderQueue(queue);
    }
    if (display) display->text = std::to_string(queue);
}

}  // namespace app
