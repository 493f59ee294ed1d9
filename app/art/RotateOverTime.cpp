/*
 * Optionally sets a random starting angle, then turns the object each frame by axisSpeeds scaled
 * to the frame's length.
 */
#include "app/art/RotateOverTime.h"

namespace app {

void RotateOverTime::OnFirstFrame() {
    // One random factor scales all axes, so {0, 1, 0} starts anywhere from 0 to 360 degrees about
    // y.
    if (randomStart) transform().SetLocalEulerAngles(axisSpeeds * engine::Random::Range(0.f, 360.f));
}

void RotateOverTime::OnFrame() {
    // At speed 1, a 0.02-second step and a 0.01-second frame give half a degree.
    transform().Rotate(axisSpeeds / engine::Time::fixedDeltaTime() * engine::Time::deltaTime());
}

}  // namespace app
