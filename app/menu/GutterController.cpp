/*
 * Slides the settings panel between its off-screen height and y 0, and tells the viewer mode
 * switches which control type is selected, a short delay after enabling or a mode change. Both run
 * on the shared tweens. Slides carry this object as their id, so a new one replaces the last; the
 * delayed calls are not cancelled and each run with the type they captured.
 */
#include "app/menu/GutterController.h"

#include "app/core/BuildSetup.h"
#include "app/menu/ViewerModeSwitch.h"
#include "platform/tween.h"

namespace app {

void GutterController::OnCreate() {
    Slide(false);
    if (BuildSetup* build = BuildSetup::Existing()) ScheduleButtonDisplay(build->controlType());
    if (UI_Panels.size() > 1 && UI_Panels[1]) settingsRect = UI_Panels[1]->GetComponent<engine::InterfaceRect>();
    // Placed directly, without a slide, so the panel starts out hidden.
    if (settingsRect) settingsRect->SetAnchoredPosition({0.f, offScreenPosition});
}

void GutterController::OnEnable() {
    RegisterDelegates(true);
    if (BuildSetup* build = BuildSetup::Existing()) ScheduleButtonDisplay(build->controlType());
}

void GutterController::OnDisable() {
    RegisterDelegates(false);
    Slide(false);
}

void GutterController::RegisterDelegates(bool add) {
    if (BuildSetup* build = BuildSetup::Existing())
        build->OnViewModeChanged.Register(add, this, &GutterController::ScheduleButtonDisplay);
    if (SwitchToDefaultUIButton) SwitchToDefaultUIButton->onClick.Register(add, this, &GutterController::SwitchToDefaultUI);
    if (SwitchToSettingsUIButton)
        SwitchToSettingsUIButton->onClick.Register(add, this, &GutterController::SwitchToSettingsUI);
}

void GutterController::SwitchToSettingsUI() { Slide(true); }
void GutterController::SwitchToDefaultUI() { Slide(false); }

void GutterController::Slide(bool show) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    // Two slides in opposite directions would fight over the same y. The new one starts from the
    // present height, so a reversal midway does not jump.
    tweens.Kill(this);
    engine::Ref<engine::InterfaceRect> rect = settingsRect;
    if (!rect) return;
    // The accessors capture the panel and not this controller, and move y alone, keeping x as it
    // is.
    tweens.To<float>([rect] { return rect->anchoredPosition().y; },
                     [rect](const float& y) { rect->SetAnchoredPosition({rect->anchoredPosition().x, y}); },
                     show ? 0.f : offScreenPosition, kSlideDuration)
        .SetId(this)
        .SetTarget({rect.get(), rect});
}

void GutterController::ScheduleButtonDisplay(ExperienceControlType controlType) {
    engine::Ref<GutterController> self(this);
    tween::Tweens::Shared().DelayedCall(kButtonDisplayDelay, [self, controlType] {
        if (!self) return;
        for (const engine::Ref<ViewerModeSwitch>& mode : self->viewModes)
            if (mode) mode->ShowModeSelected(controlType);
    });
}

}  // namespace app
