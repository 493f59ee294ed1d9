#pragma once
// The selection sounds of an experience button: the dwell's progress and its confirmation.
#include "platform/engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

#include <memory>

namespace app {

class ExperienceAudioController : public engine::Component {
public:
    engine::Ref<engine::AudioSource> experienceAudio;  // on the same object, found when created
    std::shared_ptr<engine::AudioClip> selectionProgress;
    std::shared_ptr<engine::AudioClip> selectionConfirmed;

    void PlaySelectionAudio() { Play(selectionProgress); }
    void PlayConfirmedAudio() { Play(selectionConfirmed); }
    void StopAudio();

    void OnCreate() override;

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace app
