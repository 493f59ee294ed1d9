#pragma once
// Lights: directional (along the object's forward), point and spot (from the object's
// position, spots along its forward). Every enabled light reaches the backend with each view.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <vector>

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;      // point and spot
    float spotAngle = 30.f;  // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;  // 0..1
    unsigned cullingMask = ~0u;  // layers it lights

    // Enabled lights of the running engine, in the order they were enabled.
    static const std::vector<Light*>& allLights();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
