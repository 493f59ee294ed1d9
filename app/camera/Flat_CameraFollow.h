#pragma once
// Keeps its object turned like the rig's camera in use.
#include "app/core/Experience.h"
#include "platform/engine.h"

namespace app {

class Flat_CameraFollow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;  // the object of the rig's current camera

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    void ViewModeChanged(ExperienceControlType type);
    void TakeCurrentCamera();
};

}  // namespace app
