#pragma once
// Scrolls textures of the object's material at fixed speeds (texture units per second),
// wrapping at 1: on the shared material, or through the renderer's property block
// ("<name>_ST") so the material itself stays untouched.
#include "platform/engine.h"
#include "platform/engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

class ScrollTexture : public engine::Component {
public:
    std::vector<std::string> TextureNames{"_MainTex"};
    // One per name; names past the end use the last speed.
    std::vector<engine::Vector2> ScrollSpeed;
    bool UseSharedMaterial = false;

    std::vector<engine::Vector2> offset;
    std::shared_ptr<engine::Material> material;

    void OnFirstFrame() override;
    void OnAfterFrame() override;
};

}  // namespace app
