/*
 * Shows and hides the controller's own object around the base open, close and cleanup steps.
 */
#include "app/core/EndlessRunnerManager.h"

#include "VantorelUtils/Memory.h"

namespace app {

void EndlessRunnerManager::OpenExperience() {
    sceneObject()->SetActive(true);
    ExperienceManager::OpenExperience();
}

void EndlessRunnerManager::CloseExperience() {
    // Hidden first, because the base call raises the closed event that lets the next experience
    // open.
    sceneObject()->SetActive(false);
    ExperienceManager::CloseExperience();
}

void EndlessRunnerManager::CleanupExperience() {
    sceneObject()->SetActive(false);
    Vantorel::Utils::Memory::Clear();
}

}  // namespace app
