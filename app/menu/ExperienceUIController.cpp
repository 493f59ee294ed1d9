/*
 * A change of view mode hides all exit buttons, then shows the one whose index equals the control
 * type's number. Enabling only subscribes, so SetInitialUI has to be called for the first display.
 */
#include "app/menu/ExperienceUIController.h"

#include "app/core/BuildSetup.h"

namespace app {

void ExperienceUIController::OnEnable() {
    if (BuildSetup* build = BuildSetup::Existing()) build->OnViewModeChanged.Register(true, this, &ExperienceUIController::Show);
}

void ExperienceUIController::OnDisable() {
    if (BuildSetup* build = BuildSetup::Existing()) build->OnViewModeChanged.Register(false, this, &ExperienceUIController::Show);
}

void ExperienceUIController::SetInitialUI() { Show(BuildSetup::CurrentControlType()); }

void ExperienceUIController::DisableUI() {
    for (const engine::Ref<engine::SceneObject>& exit : exitGOs)
        if (exit) exit->SetActive(false);
}

void ExperienceUIController::Show(ExperienceControlType controlType) {
    DisableUI();
    const auto index = static_cast<std::size_t>(controlType);
    // A list too short for the control type leaves no exit showing and logs an error, while an
    // empty slot within the list is passed over silently.
    if (index >= exitGOs.size()) {
        engine::Log::Error("ExperienceUIController: no exit button for control type {}", static_cast<int>(controlType));
        return;
    }
    if (exitGOs[index]) exitGOs[index]->SetActive(true);
}

}  // namespace app
