#pragma once
// Pushes its fields into the object's own material after every frame's updates, so an
// animator track on these fields animates shader values.
#include "platform/engine.h"

#include <string>

namespace app {

class ShaderValueAnimator : public engine::Component {
public:
    std::string propertyName;
    std::string propertyName2;
    float value = 0.f;
    float value2 = 0.f;
    // `propertyName` names a texture whose offset is `textureOffset` (its float is set too).
    bool firstPropertyIsTexture = false;
    engine::Vector2 textureOffset{0, 0};
    std::string colorProperty;
    std::string colorProperty2;
    engine::Color color = engine::Color::White();
    engine::Color color2 = engine::Color::White();

    void OnAfterFrame() override;
};

}  // namespace app
