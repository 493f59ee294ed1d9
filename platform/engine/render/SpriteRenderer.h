#pragma once
// Draws a sprite as a quad in the object's xy plane, sized by the sprite's pixels per unit
// and centred on its pivot. The backend samples the sprite's texture (its rect) in place of the
// material's "_MainTex" and tints it by `color` on top of the material's "_Color".
#include "platform/engine/Texture.h"
#include "platform/engine/render/Mesh.h"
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
    // The quad in local space, facing -z: uvs cover the sprite's rect (mirrored by the
    // flips), every vertex coloured `color`. Empty without a sprite.
    void BuildMesh(Mesh& out) const;
    bool HasGeometry() const override { return sprite && sprite->texture; }
};

}  // namespace engine
