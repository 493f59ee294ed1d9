/*
 * Plays a random clip on one audio source, either in a loop that lives while the component is
 * enabled or on a trigger.
 */
#include "app/experiences/RandomAudio.h"

#include "app/experiences/RandomWait.h"

namespace app {

void RandomAudio::PlayRandomAudio() {
    if (availableSounds.empty() || !requiredAudioSource) return;
    const int pick = engine::Random::Range(0, static_cast<int>(availableSounds.size()));
    requiredAudioSource->SetClip(availableSounds[static_cast<std::size_t>(pick)]);
    requiredAudioSource->Play();
}

void DiverAudio::OnEnable() {
    StopRoutine(breathRoutine);
    breathRoutine = StartRoutine(Breathe());
}

void DiverAudio::OnDisable() { StopRoutine(breathRoutine); }

engine::Routine DiverAudio::Breathe() {
    for (;;) {
        PlayRandomAudio();
        // The pause runs from the start of the sound, not its end: by default the next begins 4 to
        // 8 s later.
        co_await engine::Seconds{RandomWait(minTime, maxTime)};
    }
}

void SharkAudio::OnTriggerEnter(engine::Collider*) { PlayRandomAudio(); }

}  // namespace app
