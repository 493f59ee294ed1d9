/*
 * Applies spin on physics steps and a fixed offset on frames. Scaling by elapsed time keeps speeds
 * in degrees per second: 90 over 0.02 s turns 1.8 degrees.
 */
#include "app/experiences/Rotators.h"

using namespace engine;

namespace app {

void AutoRotate::OnPhysicsStep() {
    if (play) transform().Rotate(speed * Time::deltaTime(), Space::Self);
}

void GO_Rotater::OnPhysicsStep() {
    transform().RotateAround(transform().position(), transform().up(), m_RotationSpeed * Time::deltaTime());
}

void GO_TransformOffset::OnFirstFrame() { transform().SetLocalPosition(m_PositionOffset); }

void GO_TransformOffset::OnFrame() {
    if (transform().localPosition() != m_PositionOffset) transform().SetLocalPosition(m_PositionOffset);
}

}  // namespace app
