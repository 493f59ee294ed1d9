#pragma once
// Shaders as the model knows them: a name, the queue materials draw in unless they say
// otherwise, and the properties (with defaults) a new material starts with. The backend maps
// a shader's name to its own program.
#include "platform/engine/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard render queues; queues above kLastOpaque draw back to front.
namespace RenderQueue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kLastOpaque = 2500;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace RenderQueue

enum class ShaderPropertyKind { Float, Color, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyKind kind = ShaderPropertyKind::Float;
    Vector4 defaultValue{0, 0, 0, 0};  // x for floats; r, g, b, a for colours
};

class Shader {
public:
    Shader(std::string name, int renderQueue, std::vector<ShaderProperty> properties);

    // The built-in shaders: "Lit", "Unlit/Color", "Unlit/Textured", "Unlit/Transparent",
    // "Video/360", "Sprite", "Line".
    // Unknown names log an error and give nothing.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // Adds (or replaces) a shader that Find returns from now on.
    static void Register(std::shared_ptr<const Shader> shader);

    const std::string& name() const { return name_; }
    int renderQueue() const { return renderQueue_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }

private:
    std::string name_;
    int renderQueue_;
    std::vector<ShaderProperty> properties_;
};

}  // namespace engine
