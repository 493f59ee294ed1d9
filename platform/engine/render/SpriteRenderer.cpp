#include "platform/engine/render/SpriteRenderer.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(Material::DefaultSprite());
}

Vector2 SpriteRenderer::size() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return {0, 0};
    return sprite->rect.size() / sprite->pixelsPerUnit;
}

}  // namespace engine
