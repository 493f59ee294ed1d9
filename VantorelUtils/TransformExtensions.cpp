/*
 * Resets only the local components, so the transform ends up matching its parent's frame and not
 * the world origin.
 */
#include "VantorelUtils/TransformExtensions.h"

namespace Vantorel::Utils::TransformExtensions {

void Identity(engine::Transform& transform) {
    transform.SetLocalPosition(engine::Vec3::zero);
    transform.SetLocalRotation(engine::QuatIdentity());
    transform.SetLocalScale(engine::Vec3::one);
}

}  // namespace Vantorel::Utils::TransformExtensions
