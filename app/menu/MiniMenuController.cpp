/*
 * Two inputs decide what the gutter shows: the control type switches the parent object on or off,
 * and the screen orientation picks which child layout is active. The two are independent, so a
 * rotation while the gutter is hidden still selects the layout it will have when shown. EnableUI
 * applies both at once, whereas a control-type change reaches the parent after a delay.
 */
#include "app/menu/MiniMenuController.h"

#include "app/camera/DeviceOrientationObserver.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/menu/GutterController.h"
#include "platform/tween.h"

namespace app {

namespace {

// The video player and the quiz run full screen.
bool FullScreenExperienceOpen() {
    // Without an application manager no experience counts as full screen, so the gutter may show.
    if (!AppManager::IsAvailable()) return false;
    const Experience current = AppManager::Instance()->CurrentExperience();
    return current == Experience::VRVideoPlayer || current == Experience::Quiz;
}

}  // namespace

void MiniMenuController::OnCreate() {
    DisableUI();
    MonoSingleton::OnCreate();
}

void MiniMenuController::OnEnable() {
    MonoSingleton::OnEnable();
    RegisterDelegates(true);
}

void MiniMenuController::OnDisable() { RegisterDelegates(false); }

void MiniMenuController::RegisterDelegates(bool add) {
    if (BuildSetup* build = BuildSetup::Existing())
        build->OnViewModeChanged.Register(add, this, &MiniMenuController::ControlTypeChanged);
    DeviceOrientationObserver::OnOrientationChanged().Register(add, this, &MiniMenuController::OrientationChanged);
}

void MiniMenuController::EnableUI() {
    if (BuildSetup::CurrentControlType() != ExperienceControlType::Phone) return;
    if (gutterParent) gutterParent->SetActive(true);
    // Rotations may have been missed while this component was disabled, so the layout is read
    // afresh from the screen.
    if (auto layout = LayoutFor(engine::Screen::orientation())) ApplyLayout(*layout);
}

void MiniMenuController::DisableUI() {
    if (gutterParent) gutterParent->SetActive(false);
}

void MiniMenuController::ViewerModeSwitched(ExperienceControlType controlType) {
    if (BuildSetup* build = BuildSetup::Existing()) build->SetControlType(controlType);
}

// Each change schedules its own call with the same delay, so the latest one wins: Goggles at 0 s
// and Phone at 0.2 s are applied at 0.5 s and 0.7 s, leaving the gutter shown. The full-screen
// check runs after the delay and so sees the experience open by then.
void MiniMenuController::ControlTypeChanged(ExperienceControlType controlType) {
    engine::Ref<MiniMenuController> self(this);
    tween::Tweens::Shared().DelayedCall(kDisplayDelay, [self, controlType] {
        if (!self || !self->gutterParent) return;
        self->gutterParent->SetActive(controlType == ExperienceControlType::Phone && !FullScreenExperienceOpen());
    });
}

std::optional<MiniMenuController::GutterOrientation> MiniMenuController::LayoutFor(engine::ScreenOrientation o) {
    switch (o) {
        case engine::ScreenOrientation::Portrait:
        case engine::ScreenOrientation::PortraitUpsideDown: return GutterOrientation::portrait;
        case engine::ScreenOrientation::LandscapeLeft:
        case engine::ScreenOrientation::LandscapeRight: return GutterOrientation::landscape;
        // With no layout returned, callers keep the one already active, for example when the
        // device lies flat.
        default: return std::nullopt;
    }
}

void MiniMenuController::OrientationChanged(engine::ScreenOrientation orientation) {
    if (auto layout = LayoutFor(orientation)) ApplyLayout(*layout);
}

void MiniMenuController::ApplyLayout(GutterOrientation layout) {
    const auto index = static_cast<std::size_t>(layout);
    // The enum value is the list index, portrait 0 and landscape 1. With a single entry, landscape
    // is logged and the current layout stays, because this check comes before anything is switched
    // off.
    if (index >= gutterControllers.size()) {
        engine::Log::Error("MiniMenuController: no gutter layout {}", static_cast<int>(layout));
        return;
    }
    // All layouts go off before the chosen one goes on, so two are not active together.
    for (const engine::Ref<GutterController>& gutter : gutterControllers)
        if (gutter) gutter->sceneObject()->SetActive(false);
    if (gutterControllers[index]) gutterControllers[index]->sceneObject()->SetActive(true);
}

}  // namespace app
