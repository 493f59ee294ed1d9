/*
 * Sizes a sprite from its pixel rect and builds the textured quad for it, placed so that the pivot
 * lies at the local origin.
 */
#include "platform/engine/render/SpriteRenderer.h"

#include <algorithm>
#include <utility>

namespace engine {

SpriteRenderer::SpriteRenderer() : Renderer(Kind::Sprite) {
    SetSharedMaterial(Material::DefaultSprite());
}

Vector2 SpriteRenderer::size() const {
    // Also keeps a zero pixelsPerUnit out of the division below.
    if (!sprite || sprite->pixelsPerUnit <= 0) return {0, 0};
    return sprite->rect.size() / sprite->pixelsPerUnit;
}

void SpriteRenderer::BuildMesh(Mesh& out) const {
    out.Clear();
    if (!HasGeometry()) return;
    Vector2 sz = size();
    // A 64 x 32 rect at 32 pixels per unit is 2 x 1 units; a pivot of (0.5, 0.5) puts the corner
    // at (-1, -0.5).
    float left = -sprite->pivot.x * sz.x, bottom = -sprite->pivot.y * sz.y;
    // At least 1, so an empty texture does not divide by zero.
    auto texW = static_cast<float>(std::max(sprite->texture->width(), 1));
    auto texH = static_cast<float>(std::max(sprite->texture->height(), 1));
    float u0 = sprite->rect.x / texW, u1 = sprite->rect.xMax() / texW;
    float v0 = sprite->rect.y / texH, v1 = sprite->rect.yMax() / texH;
    // Only the uvs are swapped; the corners stay put, so flipping never moves the quad about its
    // pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Bottom-left, bottom-right, top-left, top-right.
    out.vertices = {{left, bottom, 0},
                    {left + sz.x, bottom, 0},
                    {left, bottom + sz.y, 0},
                    {left + sz.x, bottom + sz.y, 0}};
    out.uv = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    out.normals.assign(4, Vec3::back);
    out.colors.assign(4, color);
    out.indices = {0, 2, 3, 0, 3, 1};
    out.FaceTrianglesAlongNormals();
}

}  // namespace engine
