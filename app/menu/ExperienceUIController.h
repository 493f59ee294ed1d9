#pragma once
// The exit buttons of an experience: the one of the current control type is shown.
#include "app/core/Experience.h"
#include "platform/engine.h"

#include <vector>

namespace app {

class ExperienceUIController : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> exitGOs;  // by control type: Phone, Goggles

    void SetInitialUI();
    void DisableUI();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(ExperienceControlType controlType);
};

}  // namespace app
