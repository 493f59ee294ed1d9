#pragma once
// Keeps an interface panel roughly in front of the viewer: once the viewer has turned more
// than `movementDegree` away from it, the panel turns after them, easing to a stop.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Vantorel::UI {

class UIRotator : public engine::Component {
public:
    float movementDegree = 50.f;
    engine::Vector3 newRotation{0, 0, 0};  // its own Euler angles, read every frame
    float difference = 0;                  // its yaw minus the camera's, as plain angles

    void OnFrame() override;
    void OnPhysicsStep() override;

protected:
    // The Euler angles of the rig's active camera, or of the main camera where there is no rig.
    static engine::Vector3 CameraAngles();
    static float CameraYaw() { return CameraAngles().y; }
};

}  // namespace Vantorel::UI
