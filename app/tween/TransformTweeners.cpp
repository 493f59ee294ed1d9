/*
 * Links the tweeners to the object's own transform: reads report the property as it stands, writes
 * replace it in the same space.
 */
#include "app/tween/TransformTweeners.h"

#include "platform/engine/SceneObject.h"

namespace app {

using engine::Vector3;

std::optional<Vector3> ScaleTweener::ReadProperty() {
    return transform().localScale();
}
void ScaleTweener::WriteProperty(const Vector3& value) {
    transform().SetLocalScale(value);
}

std::optional<Vector3> PositionTweener::ReadProperty() {
    return worldPosition ? transform().position() : transform().localPosition();
}
void PositionTweener::WriteProperty(const Vector3& value) {
    if (worldPosition)
        transform().SetPosition(value);
    else
        transform().SetLocalPosition(value);
}

std::optional<Vector3> RotationTweener::ReadProperty() {
    return transform().localEulerAngles();
}
// The base tweener interpolates each angle as a plain number, so 350 to 10 passes through 180
// rather than crossing 360.
void RotationTweener::WriteProperty(const Vector3& value) {
    transform().SetLocalEulerAngles(value);
}

}  // namespace app
