#pragma once
// Caps how many entry sounds of the menu play at once.
#include "VantorelUtils/MonoSingleton.h"
#include "platform/engine/audio/AudioSource.h"

#include <vector>

namespace app {

class MenuSoundManager : public Vantorel::Utils::MonoSingleton<MenuSoundManager> {
public:
    std::vector<engine::Ref<engine::AudioSource>> openSoundsList;  // counted as playing
    int maxSounds = 2;

    // Drops the sources that have stopped, then says whether another may start.
    bool IsSoundSlotAvailable();
};

}  // namespace app
