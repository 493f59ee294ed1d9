#pragma once
// Sounds of the habitat picked at random from a list: the diver's at random intervals, the
// shark's whenever something swims into its trigger volume.
#include "platform/engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

#include <memory>
#include <vector>

namespace app {

class RandomAudio : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> availableSounds;
    engine::Ref<engine::AudioSource> requiredAudioSource;

    // Plays one of the sounds, drawn uniformly.
    virtual void PlayRandomAudio();
};

class DiverAudio : public RandomAudio {
public:
    float minTime = 4;  // the pause between two sounds is drawn from [minTime, maxTime]
    float maxTime = 8;
    engine::RoutineHandle breathRoutine;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Breathe();
};

class SharkAudio : public RandomAudio {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace app
