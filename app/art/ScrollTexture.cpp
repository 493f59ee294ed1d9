/*
 * Advances one offset per texture name each frame and writes it to the shared material or to the
 * renderer's property block. The running offsets are kept in this component, so what gets written
 * is the full offset and not an increment.
 */
#include "app/art/ScrollTexture.h"

#include "platform/engine/render/Renderer.h"

#include <cmath>

namespace app {
namespace {

float Wrapped(float value) {
    if (!std::isfinite(value)) return 0.f;
    return value - std::floor(value);
}

}  // namespace

void ScrollTexture::OnFirstFrame() {
    offset.assign(TextureNames.size(), engine::Vector2(0));
    if (auto* renderer = GetComponent<engine::Renderer>(); renderer && UseSharedMaterial)
        material = renderer->sharedMaterial();
}

void ScrollTexture::OnAfterFrame() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        SetEnabled(false);
        return;
    }
    // The name list may change while running: remaining places keep their offsets and new ones
    // start at zero.
    offset.resize(TextureNames.size(), engine::Vector2(0));
    const float dt = engine::Time::deltaTime();
    engine::MaterialPropertyBlock block;
    // Starts from the renderer's current block, so values already in it go back along with the new
    // ones.
    if (!UseSharedMaterial) renderer->GetPropertyBlock(block);
    for (std::size_t i = 0; i < TextureNames.size(); ++i) {
        const engine::Vector2 speed =
            ScrollSpeed.empty() ? engine::Vector2(0) : ScrollSpeed[std::min(i, ScrollSpeed.size() - 1)];
        offset[i] = {Wrapped(offset[i].x + speed.x * dt), Wrapped(offset[i].y + speed.y * dt)};
        if (UseSharedMaterial) {
            if (material) material->SetTextureOffset(TextureNames[i], offset[i]);
            continue;
        }
        // The "_ST" vector holds scale and offset together, so the material's scale is filled in
        // to leave the tiling unchanged.
        const auto shared = renderer->sharedMaterial();
        const engine::Vector2 scale = shared ? shared->GetTextureScale(TextureNames[i]) : engine::Vector2(1);
        block.SetVector(TextureNames[i] + "_ST", {scale.x, scale.y, offset[i].x, offset[i].y});
    }
    if (!UseSharedMaterial) renderer->SetPropertyBlock(block);
}

}  // namespace app
