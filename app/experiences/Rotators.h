#pragma once
// Props that spin, or hold a set local position or rotation.
#include "platform/engine.h"

namespace app {

// Turns by `speed` degrees per second about each local axis while playing.
class AutoRotate : public engine::Component {
public:
    bool autoPlay = true;
    engine::Vector3 speed{0, 0, 0};
    bool play = false;

    void Play() { play = true; }
    void Stop() { play = false; }
    void OnCreate() override { play = autoPlay; }
    void OnPhysicsStep() override;
};

// Turns about its own up axis, `m_RotationSpeed` degrees per second.
class GO_Rotater : public engine::Component {
public:
    float m_RotationSpeed = 0;
    void OnPhysicsStep() override;
};

// Holds its local position at `m_PositionOffset`.
class GO_TransformOffset : public engine::Component {
public:
    engine::Vector3 m_PositionOffset{0, 0, 0};
    void OnFirstFrame() override;
    void OnFrame() override;
};

class SetRotationOnStart : public engine::Component {
public:
    engine::Vector3 startingRotation{0, 0, 0};
    void OnFirstFrame() override { transform().SetLocalEulerAngles(startingRotation); }
};

}  // namespace app
