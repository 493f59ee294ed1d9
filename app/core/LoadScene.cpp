/*
 * Checks the chosen index against the list, then passes that name and the component's two flags to
 * the loader.
 */
#include "app/core/LoadScene.h"

#include "app/core/LevelPairingLoader.h"

namespace app {

void LoadScene::StartSceneLoad() {
    if (chosenBuildIndex < 0 || chosenBuildIndex >= static_cast<int>(sceneNames.size())) return;
    LevelPairingLoader::LoadLevel(sceneNames[static_cast<std::size_t>(chosenBuildIndex)], requirePairing, async, {});
}

}  // namespace app
