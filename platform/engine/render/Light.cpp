/*
 * Enabling appends a light to the engine's shared list, disabling erases it, and allLights returns
 * that live list.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/render/RenderWorld.h"

namespace engine {

const std::vector<Light*>& Light::allLights() {
    return detail::World().lights;
}
void Light::OnEnable() {
    detail::World().lights.push_back(this);
}
void Light::OnDisable() {
    std::erase(detail::World().lights, this);
}

}  // namespace engine
