/*
 * Resolves the value a shader reads for a draw call: the renderer's property block is asked first,
 * then the material, then a neutral default is used. The renderer is dereferenced unchecked, so it
 * must be set before a lookup, while the material may be null.
 */
#include "platform/engine/render/CameraView.h"

#include "platform/engine/render/Renderer.h"

#include <string>

namespace engine {

float DrawCall::GetFloat(std::string_view name) const {
    const MaterialPropertyBlock& block = renderer->propertyBlock();
    if (block.HasFloat(name)) return block.GetFloat(name);
    return material ? material->GetFloat(name) : 0.f;
}

Color DrawCall::GetColor(std::string_view name) const {
    // Colours go through the vector lookup, so a block vector of that name overrides them too.
    return Color::FromVector(GetVector(name));
}

Vector4 DrawCall::GetVector(std::string_view name) const {
    const MaterialPropertyBlock& block = renderer->propertyBlock();
    if (block.HasVector(name)) return block.GetVector(name);
    return material ? material->GetVector(name) : Vector4(0);
}

std::shared_ptr<Texture2D> DrawCall::GetTexture(std::string_view name) const {
    const MaterialPropertyBlock& block = renderer->propertyBlock();
    if (block.HasTexture(name)) return block.GetTexture(name);
    return material ? material->GetTexture(name) : nullptr;
}

Vector4 DrawCall::GetTextureScaleOffset(std::string_view textureName) const {
    const std::string st = std::string(textureName) + "_ST";
    // A block vector replaces all four numbers at once, never just the scale or the offset.
    if (const MaterialPropertyBlock& block = renderer->propertyBlock(); block.HasVector(st))
        return block.GetVector(st);
    if (!material) return {1, 1, 0, 0};
    const Vector2 scale = material->GetTextureScale(textureName);
    const Vector2 offset = material->GetTextureOffset(textureName);
    return {scale.x, scale.y, offset.x, offset.y};
}

}  // namespace engine
