/*
 * Holds the process-wide table of shaders by name, filled with the built-in ones on first use.
 * Find and Register both go through Shaders(), so the built-ins are in place before any lookup or
 * replacement. The table is not tied to an engine, so registered shaders stay when one engine
 * gives way to another.
 */
#include "platform/engine/render/Shader.h"

#include "platform/engine/Log.h"

#include <map>

namespace engine {
namespace {

ShaderProperty ColorProperty(std::string name, Color c) {
    return {std::move(name), ShaderPropertyKind::Color, c.ToVector()};
}
ShaderProperty FloatProperty(std::string name, float v) {
    // A float travels in x of the Vector4 default; the other components stay zero.
    return {std::move(name), ShaderPropertyKind::Float, {v, 0, 0, 0}};
}
ShaderProperty TextureProperty(std::string name) {
    return {std::move(name), ShaderPropertyKind::Texture, {}};
}

using Registry = std::map<std::string, std::shared_ptr<const Shader>, std::less<>>;

Registry& Shaders() {
    static Registry shaders = [] {
        Registry r;
        auto add = [&r](std::string name, int queue, std::vector<ShaderProperty> props) {
            // The name is copied into the shader, not moved, because it is also the key.
            r[name] = std::make_shared<const Shader>(name, queue, std::move(props));
        };
        add("Lit", RenderQueue::kGeometry,
            {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex"),
             ColorProperty("_EmissionColor", Color::Black()), TextureProperty("_EmissionMap"),
             FloatProperty("_Cutoff", 0.5f), FloatProperty("_Glossiness", 0.5f)});
        add("Unlit/Color", RenderQueue::kGeometry, {ColorProperty("_Color", Color::White())});
        // The inside of a sphere showing a 360-degree image; "_StereoPacking" 0 mono,
        // 1 top-bottom (left eye on top), 2 left-right.
        add("Video/360", RenderQueue::kBackground,
            {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex"),
             FloatProperty("_StereoPacking", 0.f)});
        add("Unlit/Textured", RenderQueue::kGeometry,
            {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")});
        // Queue 3000 lies above kLastOpaque, so DrawsBefore sorts these draws by sorting layer,
        // then order, then farthest first.
        add("Unlit/Transparent", RenderQueue::kTransparent,
            {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex"),
             FloatProperty("_Opacity", 1.f)});
        add("Sprite", RenderQueue::kTransparent,
            {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")});
        add("Line", RenderQueue::kTransparent,
            {ColorProperty("_Color", Color::White()), TextureProperty("_MainTex")});
        return r;
    }();
    return shaders;
}

}  // namespace

Shader::Shader(std::string name, int renderQueue, std::vector<ShaderProperty> properties)
    : name_(std::move(name)), renderQueue_(renderQueue), properties_(std::move(properties)) {}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& shaders = Shaders();
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    if (auto it = shaders.find(name); it != shaders.end()) return it->second;
    Log::Error("Shader {}: not found", name);
    return nullptr;
}

void Shader::Register(std::shared_ptr<const Shader> shader) {
    if (!shader) return;
    // std::move is only a cast here: the pointer is emptied by the assignment itself, after the
    // key has been read. Whoever holds a replaced shader keeps the old object alive through its
    // shared_ptr.
    Shaders()[shader->name()] = std::move(shader);
}

}  // namespace engine
