#pragma once
// Turns an object about the vertical axis towards the side the user looks at: a marker
// follows the gaze's hit point on the object, and every physics step the object turns by the
// vertical part of (object - marker) x (camera to object).
#include "app/gaze/GazeButton.h"

namespace app {

class RotationGazeController : public GazeButton {
public:
    engine::Ref<engine::SceneObject> rotationObject;
    engine::Ref<engine::SceneObject> reticle;  // placed on the hit point
    float rotationSpeed = 5;
    bool updateRotation = true;

    engine::Vector3 distanceVector{0, 0, 0};
    engine::Vector3 heading{0, 0, 0};
    engine::Vector3 distanceFromCamera{0, 0, 0};
    engine::Vector3 newDirection{0, 0, 0};

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;

    void OnPhysicsStep() override;
};

}  // namespace app
