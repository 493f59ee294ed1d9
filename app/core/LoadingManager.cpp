/*
 * Listens for finished loads while enabled, and answers each of them, not just the first, by
 * hiding the loading screen and opening the menu.
 */
#include "app/core/LoadingManager.h"

#include "app/core/AppManager.h"
#include "app/core/LevelPairingLoader.h"

namespace app {

void LoadingManager::OnEnable() {
    LevelPairingLoader::onLoadFinished().Register(true, this, &LoadingManager::ScenesLoaded);
}

void LoadingManager::OnDisable() {
    LevelPairingLoader::onLoadFinished().Register(false, this, &LoadingManager::ScenesLoaded);
}

void LoadingManager::ScenesLoaded() { StartExperience(); }

void LoadingManager::StartExperience() {
    // The screen is optional; the menu opens with or without it.
    if (loadingScreen) loadingScreen->SetActive(false);
    AppManager::Instance()->OpenExperience(Experience::Menu);
}

}  // namespace app
