/*
 * Keeps one static torch state for the whole app and passes its changes to listeners and to the AR
 * camera. Toggles and the video-player rule both go through SetTorchLightOn, so buttons and camera
 * are told of the same change. Each controller also listens for experience changes to show or hide
 * its buttons.
 */
#include "app/experiences/TorchController.h"

#include "app/core/AppManager.h"
#include "platform/ar.h"

namespace app {

engine::Event<bool>& TorchController::onTorchLightModeChanged() {
    // Built on the first call, so registration does not depend on the initialization order of
    // source files.
    static engine::Event<bool> event;
    return event;
}

void TorchController::SetTorchLightOn(bool on) {
    if (on == torchLightOn_) return;
    // Listeners must use the argument: TorchLightOn() still returns the old value while they run.
    onTorchLightModeChanged().Invoke(on);
    torchLightOn_ = on;
    if (!ar::SetTorch(on)) engine::Log::Warning("The camera refused to switch its torch {}", on ? "on" : "off");
}

void TorchController::ToggleTorchlightOn() { SetTorchLightOn(!torchLightOn_); }

void TorchController::ToggleTorchButtons(bool toggle) {
    for (auto& button : torchButtons)
        if (button) button->sceneObject()->SetActive(toggle);
}

void TorchController::EnableTorchButton() {
    if (!AppManager::IsAvailable()) return;
    ToggleTorchButtons(AppManager::Instance()->CurrentExperience() != Experience::PhotoOp);
}

void TorchController::DisableTorch() {
    if (!AppManager::IsAvailable()) return;
    if (AppManager::Instance()->CurrentExperience() == Experience::VRVideoPlayer && torchLightOn_) SetTorchLightOn(false);
}

void TorchController::OnFirstFrame() { RegisterDelegates(true); }
void TorchController::OnDestroy() { RegisterDelegates(false); }

void TorchController::RegisterDelegates(bool add) {
    AppManager* manager = AppManager::Existing();
    if (!manager) return;
    manager->onExperienceChanged.Register(add, this, &TorchController::EnableTorchButton);
    manager->onExperienceChanged.Register(add, this, &TorchController::DisableTorch);
}

void TorchButton::OnEnable() {
    TorchController::onTorchLightModeChanged().Register(true, this, &TorchButton::ShowState);
    // The event reports changes only, so a button enabled later has to read the current state
    // itself.
    ShowState(TorchController::TorchLightOn());
}

void TorchButton::OnDisable() { TorchController::onTorchLightModeChanged().Register(false, this, &TorchButton::ShowState); }

void TorchButton::ShowState(bool on) {
    if (torchImage) torchImage->sprite = on ? torchIcon_On : torchIcon_Off;
}

}  // namespace app
