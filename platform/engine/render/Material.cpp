/*
 * Binds a set of named values to a shader and fills in the shader's defaults for names that have
 * no value yet. Construction and a shader change both go through AddShaderDefaults. The default
 * sprite and line materials are made on first request and kept in the engine's render world.
 */
#include "platform/engine/render/Material.h"

#include "platform/engine/render/RenderWorld.h"

namespace engine {

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {
    AddShaderDefaults();
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    return std::make_shared<Material>(Shader::Find(shaderName), std::move(name));
}

const std::shared_ptr<Material>& Material::DefaultSprite() {
    auto& m = detail::World().defaultSprite;
    if (!m) m = Create("Sprite", "Sprite-Default");
    return m;
}

const std::shared_ptr<Material>& Material::DefaultLine() {
    auto& m = detail::World().defaultLine;
    if (!m) m = Create("Line", "Line-Default");
    return m;
}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
    shader_ = std::move(shader);
    AddShaderDefaults();
}

int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue() : RenderQueue::kGeometry;
}

void Material::CopyFrom(const Material& source) {
    // Assigning the base part copies values and texture pointers, so both materials then refer to
    // the same textures.
    if (&source == this) return;
    static_cast<MaterialProperties&>(*this) = source;
    shader_ = source.shader_;
    renderQueue_ = source.renderQueue_;
}

void Material::AddShaderDefaults() {
    if (!shader_) return;
    for (const ShaderProperty& p : shader_->properties()) {
        // A name set under any kind counts as present: a float called "_Color" would keep the
        // shader's colour default out.
        if (HasProperty(p.name)) continue;
        switch (p.kind) {
            case ShaderPropertyKind::Float:
                SetFloat(p.name, p.defaultValue.x);
                break;
            case ShaderPropertyKind::Color:
            case ShaderPropertyKind::Vector:
                SetVector(p.name, p.defaultValue);
                break;
            case ShaderPropertyKind::Texture:
                // Storing null still creates the entry, with offset 0 and scale 1, so HasTexture
                // then answers true.
                SetTexture(p.name, nullptr);
                break;
        }
    }
}

}  // namespace engine
