#pragma once
// Property tweeners of the rendering model: material values, sprite tints and lights.
// Material values are written to the renderer's own material instances, so other objects
// sharing the material asset keep theirs.
#include "app/tween/PropertyTweener.h"
#include "platform/engine/Object.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SpriteRenderer.h"

#include <memory>
#include <string>

namespace app {

// The renderer's own instance of material `index`, or none without a renderer or that slot.
std::shared_ptr<engine::Material> MaterialInstance(engine::Renderer* renderer, int index);

// A tweener of one material slot of a mesh renderer.
template <typename ValueTweener>
class MeshMaterialTweener : public PropertyTweener<ValueTweener> {
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    int materialIndex = 0;

protected:
    std::shared_ptr<engine::Material> DrivenMaterial() const {
        return MaterialInstance(meshRenderer.get(), materialIndex);
    }
};

// The main texture offset of material `materialIndex` of `mesh`.
class MaterialOffsetTweener : public PropertyTweener<Vector2Tweener> {
public:
    engine::Ref<engine::Renderer> mesh;
    int materialIndex = 0;

protected:
    std::optional<engine::Vector2> ReadProperty() override;
    void WriteProperty(const engine::Vector2& value) override;
};

// The main colour ("_Color").
class MeshColourTweener : public MeshMaterialTweener<ColorTweener> {
protected:
    std::optional<engine::Color> ReadProperty() override;
    void WriteProperty(const engine::Color& value) override;
};

// Red, green and blue of "_EmissionColor"; the material's own emission alpha is kept and
// takes no part in deciding whether a play starts at its target.
class MeshEmissionColourTweener : public MeshMaterialTweener<ColorTweener> {
protected:
    void OnTweenStart() override;
    std::optional<engine::Color> ReadProperty() override;
    void WriteProperty(const engine::Color& value) override;
};

// The alpha of "_Color"; red, green and blue are kept.
class MeshAlphaTweener : public MeshMaterialTweener<FloatTweener> {
protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

// The float "_Opacity".
class MeshOpacityTweener : public MeshMaterialTweener<FloatTweener> {
protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

// The float "_Opacity", like MeshOpacityTweener.
class AlphaFadeTweener : public MeshOpacityTweener {};

// The float named `propertyName`.
class MeshPropertyTweener : public MeshMaterialTweener<FloatTweener> {
public:
    std::string propertyName;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

// The ocean surface shader's parameter on the first material of `render`.
class OceanShaderTween : public PropertyTweener<FloatTweener> {
public:
    static constexpr const char* OCEAN_PROPERTY = "Vector1_D4B37193";

    engine::Ref<engine::Renderer> render;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

// The alpha of the sprite's tint; red, green and blue are kept.
class SpriteAlphaTweener : public PropertyTweener<FloatTweener> {
public:
    engine::Ref<engine::SpriteRenderer> sprite;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

class LightColourTweener : public PropertyTweener<ColorTweener> {
public:
    engine::Ref<engine::Light> light;

protected:
    std::optional<engine::Color> ReadProperty() override;
    void WriteProperty(const engine::Color& value) override;
};

class LightIntensityTweener : public PropertyTweener<FloatTweener> {
public:
    engine::Ref<engine::Light> light;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

// The light's shadow strength.
class LightStrengthTweener : public PropertyTweener<FloatTweener> {
public:
    engine::Ref<engine::Light> light;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

class SpotAngleTweener : public PropertyTweener<FloatTweener> {
public:
    engine::Ref<engine::Light> light;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

}  // namespace app
