/*
 * Sets the scene's fog density from the distance between the camera and a target. Every frame with
 * both objects at hand measures that distance, blends it into a density in DensityAt and writes
 * the result to the shared render settings. Enabling saves the fog switch found there and
 * disabling puts it back, so the two must stay paired.
 */
#include "app/experiences/FogController.h"

#include "app/camera/CameraRig.h"
#include "platform/engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
engine::SceneObject* RigCamera() {
    CameraRig* rig = CameraRig::Existing();
    engine::Transform* camera = rig ? rig->GetActiveCameraTransform() : nullptr;
    return camera ? camera->sceneObject() : nullptr;
}
}  // namespace

void FogController::OnCreate() {
    if (!cameraTransform) cameraTransform = RigCamera();
}

void FogController::OnEnable() {
    engine::RenderSettingsValues& settings = engine::RenderSettings::Current();
    fogWasOn_ = settings.fog;
    settings.fog = true;
}

void FogController::OnDisable() { engine::RenderSettings::Current().fog = fogWasOn_; }

float FogController::DensityAt(float distanceToTarget) {
    distance = distanceToTarget;
    distanceRange = maxDistance - minDistance;
    densityRange = maxDensity - minDensity;
    // Without a usable distance range the fog stays at its thickest.
    scaledDistance = distanceRange > 0 && std::isfinite(distance) ? (distance - minDistance) / distanceRange : 0.f;
    scaledDistance = std::clamp(scaledDistance, 0.f, 1.f);
    // With the default limits a distance of 55 scales to (55 - 10) / 90 = 0.5, which gives 0.06 -
    // 0.5 * 0.05 = 0.035.
    adjustedDensity = maxDensity - scaledDistance * densityRange;
    return adjustedDensity;
}

void FogController::OnFrame() {
    // Retried here because the rig may not exist yet when the controller is created.
    if (!cameraTransform) cameraTransform = RigCamera();
    if (!cameraTransform || !target) return;
    const float density = DensityAt(glm::distance(cameraTransform->transform().position(), target->transform().position()));
    if (std::isfinite(density)) engine::RenderSettings::Current().fogDensity = std::max(density, 0.f);
}

}  // namespace app
