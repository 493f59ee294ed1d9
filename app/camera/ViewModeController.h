#pragma once
// Draws the divider between the two eye views in Goggles mode. One per app: a later one
// destroys its own object.
#include "app/core/Experience.h"
#include "platform/engine.h"

namespace app {

class ViewModeController : public engine::Component {
public:
    static inline engine::Ref<ViewModeController> instance;

    engine::Ref<engine::SceneObject> splitLine;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void ViewModeChanged(ExperienceControlType type);
};

}  // namespace app
