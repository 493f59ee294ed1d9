#include "content/MenuStandInController.h"

namespace content {

void MenuStandInController::OpenExperience() {
    SetActiveExperience();
    ExperienceManager::OpenExperience();
}

}  // namespace content
