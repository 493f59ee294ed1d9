/*
 * Starts an entry sound only if its own source is idle and MenuSoundManager reports a free slot.
 */
#include "app/gaze/InteractableSound.h"

#include "app/gaze/MenuSoundManager.h"

namespace app {

void InteractableSound::PlayEntryAudio() {
    if (!soundSource || soundSource->isPlaying()) return;
    MenuSoundManager* sounds = MenuSoundManager::Instance();
    if (!sounds || !sounds->IsSoundSlotAvailable()) return;
    soundSource->SetClip(entrySound);
    // IsSoundSlotAvailable reserves nothing; the slot counts as taken through this entry.
    sounds->openSoundsList.emplace_back(soundSource.get());
    soundSource->Play();
}

bool InteractableSound::IsSoundPlaying() const { return soundSource && soundSource->isPlaying(); }

}  // namespace app
