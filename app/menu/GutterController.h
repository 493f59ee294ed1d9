#pragma once
// One gutter layout: the control-type buttons and a settings panel that slides in from off
// screen.
#include "app/core/Experience.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InterfaceRect.h"

#include <vector>

namespace app {

class ViewerModeSwitch;

class GutterController : public engine::Component {
public:
    static constexpr float kSlideDuration = 0.25f;
    static constexpr float kButtonDisplayDelay = 0.5f;

    std::vector<engine::Ref<engine::SceneObject>> UI_Panels;  // element 1 is the settings panel
    std::vector<engine::Ref<ViewerModeSwitch>> viewModes;
    float offScreenPosition = 0;  // the settings panel's vertical anchored position when hidden
    engine::Ref<engine::Button> SwitchToDefaultUIButton;
    engine::Ref<engine::Button> SwitchToSettingsUIButton;
    engine::Ref<engine::InterfaceRect> settingsRect;  // taken from UI_Panels[1] when created

    void SwitchToSettingsUI();
    void SwitchToDefaultUI();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RegisterDelegates(bool add);
    void Slide(bool show);
    void ScheduleButtonDisplay(ExperienceControlType controlType);
};

}  // namespace app
