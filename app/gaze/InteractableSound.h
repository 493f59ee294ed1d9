#pragma once
// The sound an interactable plays when the gaze first reaches it, when the menu has a free
// sound slot.
#include "platform/engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

#include <memory>

namespace app {

class InteractableSound : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> entrySound;
    engine::Ref<engine::AudioSource> soundSource;

    void PlayEntryAudio();
    bool IsSoundPlaying() const;
};

}  // namespace app
