#pragma once
// Property tweeners of the object's own transform.
#include "app/tween/PropertyTweener.h"

namespace app {

// The local scale.
class ScaleTweener : public PropertyTweener<Vector3Tweener> {
protected:
    std::optional<engine::Vector3> ReadProperty() override;
    void WriteProperty(const engine::Vector3& value) override;
};

// The local scale, like ScaleTweener.
class ScaleWorldTweener : public ScaleTweener {};

// The world position when `worldPosition` is set, else the local position.
class PositionTweener : public PropertyTweener<Vector3Tweener> {
public:
    bool worldPosition = false;

protected:
    std::optional<engine::Vector3> ReadProperty() override;
    void WriteProperty(const engine::Vector3& value) override;
};

// The local Euler angles, in degrees.
class RotationTweener : public PropertyTweener<Vector3Tweener> {
protected:
    std::optional<engine::Vector3> ReadProperty() override;
    void WriteProperty(const engine::Vector3& value) override;
};

}  // namespace app
