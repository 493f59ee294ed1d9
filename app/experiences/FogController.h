#pragma once
// Distance fog of the habitat: the scene's fog thickens from `minDensity` at `maxDistance` or
// farther to `maxDensity` at `minDistance` or nearer between the camera and `target`. The fog is
// on while the controller is enabled and back as it was when it is disabled.
#include "platform/engine.h"

namespace app {

class FogController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    float minDensity = 0.01f;
    float maxDensity = 0.06f;
    float maxDistance = 100;
    float minDistance = 10;
    engine::Ref<engine::SceneObject> cameraTransform;  // the rig's camera, taken when created unless set

    // Working values of the last frame.
    float distance = 0;
    float distanceRange = 0;
    float densityRange = 0;
    float scaledDistance = 0;
    float adjustedDensity = 0;

    // The density for a camera `distanceToTarget` away (the ranges are updated).
    float DensityAt(float distanceToTarget);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    bool fogWasOn_ = false;
};

}  // namespace app
