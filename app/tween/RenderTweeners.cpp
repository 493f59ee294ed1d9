/*
 * Drives properties of materials, sprites and lights. Material tweeners ask for the material at
 * each read and write instead of keeping it, and skip the work when there is none. Tweeners that
 * own only part of a colour read the current colour first and put the rest back unchanged, so what
 * others wrote to those channels survives.
 */
#include "app/tween/RenderTweeners.h"

namespace app {

using engine::Color;
using engine::Material;
using engine::Vector2;

namespace {
constexpr const char* kEmission = "_EmissionColor";
constexpr const char* kOpacity = "_Opacity";
}  // namespace

// Accepts a null renderer and then returns null, which callers test before use. The index is
// passed on as given.
std::shared_ptr<Material> MaterialInstance(engine::Renderer* renderer, int index) {
    return renderer ? renderer->material(index) : nullptr;
}

std::optional<Vector2> MaterialOffsetTweener::ReadProperty() {
    if (auto m = MaterialInstance(mesh.get(), materialIndex)) return m->mainTextureOffset();
    return std::nullopt;
}
void MaterialOffsetTweener::WriteProperty(const Vector2& value) {
    if (auto m = MaterialInstance(mesh.get(), materialIndex)) m->SetMainTextureOffset(value);
}

std::optional<Color> MeshColourTweener::ReadProperty() {
    if (auto m = DrivenMaterial()) return m->color();
    return std::nullopt;
}
void MeshColourTweener::WriteProperty(const Color& value) {
    if (auto m = DrivenMaterial()) m->SetColor(value);
}

// Must run before the base start, which compares the property with the target. Writes never change
// the emission alpha, so a target with another alpha could not be matched: with emission (1, 0, 0,
// 0.5) and target (1, 0, 0, 1), the target becomes (1, 0, 0, 0.5) and counts as reached. The
// change to target stays after the play.
void MeshEmissionColourTweener::OnTweenStart() {
    if (auto m = DrivenMaterial()) target.a = m->GetColor(kEmission).a;
    MeshMaterialTweener::OnTweenStart();
}
std::optional<Color> MeshEmissionColourTweener::ReadProperty() {
    if (auto m = DrivenMaterial()) return m->GetColor(kEmission);
    return std::nullopt;
}
// Keeps the material's own emission alpha: writing (0, 1, 0, 1) over an alpha of 0.5 stores (0, 1,
// 0, 0.5).
void MeshEmissionColourTweener::WriteProperty(const Color& value) {
    if (auto m = DrivenMaterial())
        m->SetColor(kEmission, value.WithAlpha(m->GetColor(kEmission).a));
}

std::optional<float> MeshAlphaTweener::ReadProperty() {
    if (auto m = DrivenMaterial()) return m->color().a;
    return std::nullopt;
}
// Rereads the colour on each write, so a tint changed during the play is kept and only alpha is
// replaced.
void MeshAlphaTweener::WriteProperty(const float& value) {
    if (auto m = DrivenMaterial()) m->SetColor(m->color().WithAlpha(value));
}

std::optional<float> MeshOpacityTweener::ReadProperty() {
    if (auto m = DrivenMaterial()) return m->GetFloat(kOpacity);
    return std::nullopt;
}
void MeshOpacityTweener::WriteProperty(const float& value) {
    if (auto m = DrivenMaterial()) m->SetFloat(kOpacity, value);
}

std::optional<float> MeshPropertyTweener::ReadProperty() {
    if (auto m = DrivenMaterial()) return m->GetFloat(propertyName);
    return std::nullopt;
}
// The name is looked up on each call, so changing propertyName during a play redirects the
// following writes.
void MeshPropertyTweener::WriteProperty(const float& value) {
    if (auto m = DrivenMaterial()) m->SetFloat(propertyName, value);
}

// Uses the renderer's material at index 0, with no index to choose another.
std::optional<float> OceanShaderTween::ReadProperty() {
    if (auto m = MaterialInstance(render.get(), 0)) return m->GetFloat(OCEAN_PROPERTY);
    return std::nullopt;
}
void OceanShaderTween::WriteProperty(const float& value) {
    if (auto m = MaterialInstance(render.get(), 0)) m->SetFloat(OCEAN_PROPERTY, value);
}

std::optional<float> SpriteAlphaTweener::ReadProperty() {
    if (sprite) return sprite->color.a;
    return std::nullopt;
}
void SpriteAlphaTweener::WriteProperty(const float& value) {
    if (sprite) sprite->color = sprite->color.WithAlpha(value);
}

std::optional<Color> LightColourTweener::ReadProperty() {
    if (light) return light->color;
    return std::nullopt;
}
void LightColourTweener::WriteProperty(const Color& value) {
    if (light) light->color = value;
}

std::optional<float> LightIntensityTweener::ReadProperty() {
    if (light) return light->intensity;
    return std::nullopt;
}
void LightIntensityTweener::WriteProperty(const float& value) {
    if (light) light->intensity = value;
}

std::optional<float> LightStrengthTweener::ReadProperty() {
    if (light) return light->shadowStrength;
    return std::nullopt;
}
// The value driven is the light's shadow strength, not its brightness, which LightIntensityTweener
// handles.
void LightStrengthTweener::WriteProperty(const float& value) {
    if (light) light->shadowStrength = value;
}

std::optional<float> SpotAngleTweener::ReadProperty() {
    if (light) return light->spotAngle;
    return std::nullopt;
}
void SpotAngleTweener::WriteProperty(const float& value) {
    if (light) light->spotAngle = value;
}

}  // namespace app
