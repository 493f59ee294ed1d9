#pragma once
// Textures drawn in code for scenery, each tiling seamlessly.
#include "platform/engine/Texture.h"

#include <memory>
#include <vector>

namespace content {

// Sand crossed by soft bright bands of light.
std::shared_ptr<engine::Texture2D> RippleTexture();
// A vertical ocean gradient, deep blue at the bottom to sunlit teal at the top.
std::shared_ptr<engine::Texture2D> WaterGradientTexture();

// A white ring around a white disc on transparent, with soft edges (for round buttons).
std::shared_ptr<engine::Texture2D> ShutterTexture();
// A white ring on transparent with soft edges, `thickness` a fraction of the radius (1: a disc):
// the reticle, the dwell rings (filled radially) and the error icons.
std::shared_ptr<engine::Texture2D> RingTexture(int size, float thickness);
// Bright caustic lines as sunlight leaves them on the sea floor, on black (drawn additively).
std::shared_ptr<engine::Texture2D> CausticsTexture();
// The maker's mark: a white wave curling over a teal disc, on transparent.
std::shared_ptr<engine::Texture2D> LogoTexture();
// White button glyphs on transparent.
std::shared_ptr<engine::Texture2D> PlayIconTexture();
std::shared_ptr<engine::Texture2D> PauseIconTexture();
std::shared_ptr<engine::Texture2D> BackIconTexture();

// Every texture above; the build writes each as "Textures/<name>.png".
std::vector<std::shared_ptr<engine::Texture2D>> AllGeneratedTextures();

}  // namespace content
