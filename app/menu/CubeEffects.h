#pragma once
// The menu world's small effects on the marker cube: pulsing overlays on its faces, a pull
// onto its faces, and a test rotation by the keyboard axes.
#include "platform/engine.h"
#include "platform/engine/ui/Image.h"

#include <vector>

namespace app {

// Each face overlay fades in to a faint glow and out again forever, on timings of its own.
class CubeOverlayUI : public engine::Component {
public:
    static constexpr float kGlowAlpha = 0.2f;

    std::vector<engine::Ref<engine::Image>> squareOverlays;

    void KillOverlaySequences();

    void OnEnable() override;
    void OnDisable() override;
};

// Pulls its body straight onto the face of the cube between the body and the cube's centre.
class CubeGravity : public engine::Component {
public:
    engine::Ref<engine::SceneObject> centreOfGravity;
    float gravity = 1;
    float maxDistance = 0;

    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::Collider> centreCollider_;
};

// Turns the object by the "Horizontal" and "Vertical" input axes, for testing without a marker.
class CubeRotationController : public engine::Component {
public:
    float rotationSpeed = 0;

    void OnPhysicsStep() override;
};

}  // namespace app
