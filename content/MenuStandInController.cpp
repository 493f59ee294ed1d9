#include "content/MenuStandInController.h"

namespace content {

void MenuStandInController::OpenExperience() {
    SetActiveExperience();
    if (shownWhileOpen) shownWhileOpen->SetActive(true);
    ExperienceManager::OpenExperience();
}

void MenuStandInController::CleanupExperience() {
    if (shownWhileOpen) shownWhileOpen->SetActive(false);
    ExperienceManager::CleanupExperience();
}

void MenuStandInController::CloseExperience() {
    CleanupExperience();
    ExperienceManager::CloseExperience();
}

}  // namespace content
