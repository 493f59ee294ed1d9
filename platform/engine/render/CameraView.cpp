#include "platform/engine/render/CameraView.h"

#include "platform/engine/render/Renderer.h"

#include <string>

namespace engine {
namespace {
const MaterialPropertyBlock& BlockOf(const DrawCall& d) {
    return d.renderer->propertyBlock();
}
}  // namespace

float DrawCall::GetFloat(std::string_view name) const {
    if (BlockOf(*this).HasFloat(name)) return BlockOf(*this).GetFloat(name);
    return material ? material->GetFloat(name) : 0.f;
}

Color DrawCall::GetColor(std::string_view name) const {
    return Color::FromVector(GetVector(name));
}

Vector4 DrawCall::GetVector(std::string_view name) const {
    if (BlockOf(*this).HasVector(name)) return BlockOf(*this).GetVector(name);
    return material ? material->GetVector(name) : Vector4(0);
}

std::shared_ptr<Texture2D> DrawCall::GetTexture(std::string_view name) const {
    if (BlockOf(*this).HasTexture(name)) return BlockOf(*this).GetTexture(name);
    return material ? material->GetTexture(name) : nullptr;
}

Vector4 DrawCall::GetTextureScaleOffset(std::string_view textureName) const {
    std::string st = std::string(textureName) + "_ST";
    if (BlockOf(*this).HasVector(st)) return BlockOf(*this).GetVector(st);
    if (!material) return {1, 1, 0, 0};
    Vector2 scale = material->GetTextureScale(textureName),
            offset = material->GetTextureOffset(textureName);
    return {scale.x, scale.y, offset.x, offset.y};
}

}  // namespace engine
