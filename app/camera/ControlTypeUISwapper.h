#pragma once
// Shows the Goggles variant of an interface in Goggles mode and the Phone variant otherwise.
#include "app/core/Experience.h"
#include "platform/engine.h"

namespace app {

class ControlTypeUISwapper : public engine::Component {
public:
    engine::Ref<engine::SceneObject> vrUI;
    engine::Ref<engine::SceneObject> phoneUI;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ViewModeChanged(ExperienceControlType type);
};

}  // namespace app
