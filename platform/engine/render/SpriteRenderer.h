#pragma once
// Draws a sprite as a quad in the object's xy plane, sized by the sprite's pixels per unit,
// tinted by `color`.
#include "platform/engine/Texture.h"
#include "platform/engine/render/Renderer.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // Local size in units (zero without a sprite).
    Vector2 size() const;
    bool HasGeometry() const override { return sprite && sprite->texture; }
};

}  // namespace engine
