#pragma once
// Materials: a shader, named properties (starting from the shader's defaults) and a render
// queue. Materials are shared assets held by shared_ptr: changing one changes every renderer
// that uses it, which is why renderers hand out their own instances (Renderer::material()).
#include "platform/engine/render/MaterialProperties.h"
#include "platform/engine/render/Shader.h"

#include <memory>
#include <string>

namespace engine {

class Material : public MaterialProperties {
public:
    explicit Material(std::shared_ptr<const Shader> shader, std::string name = {});
    // A copy of the shader, every property and the render queue, under the same name.
    Material(const Material& source) = default;
    Material& operator=(const Material&) = delete;

    // A new material on a built-in or registered shader; a missing shader leaves it without one.
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
    // The material sprite renderers and line renderers start with (shared by all of them in
    // the running engine).
    static const std::shared_ptr<Material>& DefaultSprite();
    static const std::shared_ptr<Material>& DefaultLine();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    // Keeps the values already set; adds the new shader's defaults for names not yet set.
    void SetShader(std::shared_ptr<const Shader> shader);

    // The queue this material draws in: its own when set, else its shader's.
    int renderQueue() const;
    // -1 goes back to the shader's queue.
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool hasOwnRenderQueue() const { return renderQueue_ >= 0; }

    // Makes this material a copy of `source` (shader, every property, render queue), keeping
    // its own name.
    void CopyFrom(const Material& source);

    // The usual names: "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { MaterialProperties::SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }
    using MaterialProperties::SetColor;

private:
    void AddShaderDefaults();

    std::shared_ptr<const Shader> shader_;
    std::string name_;
    int renderQueue_ = -1;
};

}  // namespace engine
