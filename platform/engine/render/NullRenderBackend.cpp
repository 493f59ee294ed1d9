/*
 * Tallies views and the draws in them, and does nothing else with either.
 */
#include "platform/engine/render/NullRenderBackend.h"

#include "platform/engine/render/CameraView.h"

namespace engine {

void NullRenderBackend::DrawView(const CameraView& view) {
    ++views_;
    drawCalls_ += static_cast<int>(view.draws.size());
}

}  // namespace engine
