/*
 * Splits a gaze-driven turn in two: the focus calls place the marker on the hit point, and
 * OnPhysicsStep reads the marker's position to turn rotationObject. Focus end only deactivates the
 * marker, so the step goes on using its last position while updateRotation is set.
 */
#include "app/gaze/RotationGazeController.h"

#include <glm/geometric.hpp>

namespace app {

void RotationGazeController::OnFocusStart(engine::RaycastHit hit) {
    if (!reticle) return;
    reticle->transform().SetPosition(hit.point);
    reticle->SetActive(true);
}

void RotationGazeController::OnFocusHeld(engine::RaycastHit hit) {
    if (!reticle) return;
    engine::Transform& marker = reticle->transform();
    marker.SetPosition(hit.point);
    if (!rotationObject) return;
    distanceVector = marker.position() - rotationObject->transform().position();
    // Applied on top of the present rotation, this swings the marker's up axis to point away from
    // rotationObject's position.
    marker.SetRotation(engine::Math::FromToRotation(marker.up(), distanceVector) * marker.rotation());
}

void RotationGazeController::OnFocusEnd(engine::RaycastHit) {
    if (reticle) reticle->SetActive(false);
}

void RotationGazeController::OnPhysicsStep() {
    engine::Camera* camera = engine::Camera::main();
    if (!updateRotation || !rotationObject || !reticle || !camera) return;
    engine::Transform& object = rotationObject->transform();
    heading = object.position() - reticle->transform().position();
    distanceFromCamera = engine::Math::Normalized(object.position() - camera->transform().position());
    // With the object at the origin, the camera at (0, 0, -5) and the marker at (1, 0, -1),
    // heading is (-1, 0, 1), the view direction (0, 0, 1) and y comes to 1. A marker at x = 0
    // gives 0 and no turn.
    newDirection = glm::cross(heading, distanceFromCamera);
    object.Rotate({0, newDirection.y * rotationSpeed * engine::Time::fixedDeltaTime(), 0}, engine::Space::World);
}

}  // namespace app
