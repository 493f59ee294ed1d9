/*
 * Frees slots lazily: a stopped or destroyed source stays listed until the next availability
 * check.
 */
#include "app/gaze/MenuSoundManager.h"

#include <algorithm>

namespace app {

bool MenuSoundManager::IsSoundSlotAvailable() {
    std::erase_if(openSoundsList, [](const engine::Ref<engine::AudioSource>& s) { return !s || !s->isPlaying(); });
    return static_cast<int>(openSoundsList.size()) < maxSounds;
}

}  // namespace app
