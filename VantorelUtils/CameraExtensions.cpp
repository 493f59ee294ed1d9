/*
 * Adds layers to a camera's culling mask, by mask or by name; layers already in it stay.
 */
#include "VantorelUtils/CameraExtensions.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::Utils::CameraExtensions {

void LayerCullingShow(engine::Camera& camera, unsigned layerMask) { camera.cullingMask |= layerMask; }

void LayerCullingShow(engine::Camera& camera, std::string_view layerName) {
    const int layer = engine::Layers::NameToLayer(layerName);
    // Masking with 31 keeps the shift within 32 bits.
    LayerCullingShow(camera, 1u << (static_cast<unsigned>(layer) & 31u));
}

}  // namespace Vantorel::Utils::CameraExtensions
