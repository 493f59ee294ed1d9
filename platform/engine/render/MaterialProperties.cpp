/*
 * Stores shader values in three maps by name, one each for floats, vectors and textures. Getters
 * only look up and fall back to a neutral value, so reading never adds an entry; setters add the
 * name when it is new. Texture, offset and scale share one entry, reached through Slot. The
 * engine-wide set is a service of the current engine.
 */
#include "platform/engine/render/MaterialProperties.h"

#include "platform/engine/Engine.h"

namespace engine {

namespace {
// The maps compare without converting the key, so a std::string is built only when a name is first
// inserted and overwriting allocates no key.
template <typename Map, typename Value>
void Assign(Map& values, std::string_view name, const Value& value) {
    if (auto it = values.find(name); it != values.end())
        it->second = value;
    else
        values.emplace(std::string(name), value);
}
}  // namespace

float MaterialProperties::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

void MaterialProperties::SetFloat(std::string_view name, float value) {
    Assign(floats_, name, value);
}

Vector4 MaterialProperties::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4(0) : it->second;
}

void MaterialProperties::SetVector(std::string_view name, const Vector4& value) {
    Assign(vectors_, name, value);
}

// Finds or creates the entry. Setting only an offset or scale therefore leaves a null texture
// under that name, and HasTexture reports true for it.
TextureProperty& MaterialProperties::Slot(std::string_view name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureProperty{}).first;
    return it->second;
}

std::shared_ptr<Texture2D> MaterialProperties::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void MaterialProperties::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    Slot(name).texture = std::move(texture);
}

Vector2 MaterialProperties::GetTextureOffset(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vector2(0, 0) : it->second.offset;
}

void MaterialProperties::SetTextureOffset(std::string_view name, const Vector2& offset) {
    Slot(name).offset = offset;
}

Vector2 MaterialProperties::GetTextureScale(std::string_view name) const {
    auto it = textures_.find(name);
    // The fallback scale is 1, not 0, which would collapse the texture coordinates to a single
    // point.
    return it == textures_.end() ? Vector2(1, 1) : it->second.scale;
}

void MaterialProperties::SetTextureScale(std::string_view name, const Vector2& scale) {
    Slot(name).scale = scale;
}

void MaterialProperties::Clear() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
}

MaterialProperties& GlobalMaterialProperties() { return Engine::Current().service<MaterialProperties>(); }

}  // namespace engine
