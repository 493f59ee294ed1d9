/*
 * Switches two optional interface objects by comparing the control mode with each one's own mode.
 * It subscribes at creation and removes itself at destruction.
 */
#include "app/camera/ControlTypeUISwapper.h"

#include "app/core/BuildSetup.h"

namespace app {

void ControlTypeUISwapper::OnCreate() {
    BuildSetup::Instance()->OnViewModeChanged.Register(true, this,
                                                       &ControlTypeUISwapper::ViewModeChanged);
}

void ControlTypeUISwapper::OnFirstFrame() {
    // The event reports only later changes, so the mode already in force is applied here once by
    // hand.
    ViewModeChanged(BuildSetup::Instance()->controlType());
}

void ControlTypeUISwapper::OnDestroy() {
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(this,
                                                         &ControlTypeUISwapper::ViewModeChanged);
}

void ControlTypeUISwapper::ViewModeChanged(ExperienceControlType type) {
    if (vrUI) vrUI->SetActive(type == ExperienceControlType::Goggles);
    if (phoneUI) phoneUI->SetActive(type == ExperienceControlType::Phone);
}

}  // namespace app
