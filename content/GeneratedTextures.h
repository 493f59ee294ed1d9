#pragma once
// Textures drawn in code for scenery, each tiling seamlessly.
#include "platform/engine/Texture.h"

#include <memory>

namespace content {

// Sand crossed by soft bright bands of light.
std::shared_ptr<engine::Texture2D> RippleTexture();
// A vertical ocean gradient, deep blue at the bottom to sunlit teal at the top.
std::shared_ptr<engine::Texture2D> WaterGradientTexture();

// A white ring on transparent with soft edges, `thickness` a fraction of the radius (1: a disc):
// the reticle, the dwell rings (filled radially) and the error icons.
std::shared_ptr<engine::Texture2D> RingTexture(int size, float thickness);

}  // namespace content
