#include "content/MenuStandInController.h"

#include "app/core/BuildSetup.h"
#include "app/screens/MenuUIController.h"

namespace content {

void MenuStandInController::OpenExperience() {
    SetActiveExperience();
    ExperienceManager::OpenExperience();
    if (onboardingStarted_ || !app::MenuUIController::IsAvailable()) return;
    onboardingStarted_ = true;
    app::MenuUIController::Instance()->OpeningVideoFinished();
}

void MenuStandInController::ChooseExperienceControlType(app::ExperienceControlType controlType) {
    if (app::BuildSetup::IsAvailable()) app::BuildSetup::Instance()->SetControlType(controlType);
}

}  // namespace content
