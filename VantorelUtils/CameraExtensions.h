#pragma once
#include "platform/engine/Camera.h"

#include <string_view>

namespace Vantorel::Utils::CameraExtensions {

// Adds `layerMask` to what the camera draws.
void LayerCullingShow(engine::Camera& camera, unsigned layerMask);
// Adds the named layer (an unknown name gives index -1, which wraps to layer 31).
void LayerCullingShow(engine::Camera& camera, std::string_view layerName);

}  // namespace Vantorel::Utils::CameraExtensions
