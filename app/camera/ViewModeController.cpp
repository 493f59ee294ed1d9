/*
 * Shows or hides the split line as the control mode changes. The first instance claims the static
 * reference, and only that instance subscribes and applies the initial mode.
 */
#include "app/camera/ViewModeController.h"

#include "app/core/BuildSetup.h"

namespace app {

void ViewModeController::OnCreate() {
    if (!instance)
        instance = this;
    else if (instance.get() != this)
        engine::Destroy(sceneObject());
}

void ViewModeController::OnEnable() {
    // A duplicate may still be enabled before its destruction takes effect, so it is kept from
    // subscribing here.
    if (instance.get() == this)
        BuildSetup::Instance()->OnViewModeChanged.Register(true, this,
                                                           &ViewModeController::ViewModeChanged);
}

void ViewModeController::OnDisable() {
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(this,
                                                         &ViewModeController::ViewModeChanged);
}

void ViewModeController::OnFirstFrame() {
    // Applies the starting mode, which no change event has announced to this object.
    if (instance.get() == this) ViewModeChanged(BuildSetup::Instance()->controlType());
}

void ViewModeController::ViewModeChanged(ExperienceControlType type) {
    if (splitLine) splitLine->SetActive(type == ExperienceControlType::Goggles);
}

}  // namespace app
