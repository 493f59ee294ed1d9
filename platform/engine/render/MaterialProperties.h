#pragma once
// Named shader values: floats, colours and vectors (a colour is stored as a vector, so either
// accessor reads it), and textures with their offset and scale. Materials hold one; a
// renderer's property block is another, whose values override its materials' when drawn.
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct TextureProperty {
    std::shared_ptr<Texture2D> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
};

class MaterialProperties {
public:
    // Unset names read as 0, clear, zero or no texture (offset 0, scale 1).
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    Color GetColor(std::string_view name) const { return Color::FromVector(GetVector(name)); }
    void SetColor(std::string_view name, const Color& value) { SetVector(name, value.ToVector()); }
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);

    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    bool HasVector(std::string_view name) const { return vectors_.find(name) != vectors_.end(); }
    bool HasColor(std::string_view name) const { return HasVector(name); }
    bool HasTexture(std::string_view name) const { return textures_.find(name) != textures_.end(); }
    bool HasProperty(std::string_view name) const {
        return HasFloat(name) || HasVector(name) || HasTexture(name);
    }

    bool isEmpty() const { return floats_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear();

    // For backends: every value set, by name.
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, TextureProperty, std::less<>>& textures() const {
        return textures_;
    }

private:
    TextureProperty& Slot(std::string_view name);

    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureProperty, std::less<>> textures_;
};

// A renderer's per-object overrides: the same store, never shared between renderers.
using MaterialPropertyBlock = MaterialProperties;

// The running engine's shader values shared by every material, such as the stencil
// comparison the scenes' materials read (a material's own value of the same name wins).
MaterialProperties& GlobalMaterialProperties();

}  // namespace engine
