/*
 * Both selection sounds share one audio source, so starting either replaces the other's clip;
 * without a source, playing and stopping do nothing.
 */
#include "app/menu/ExperienceAudioController.h"

namespace app {

void ExperienceAudioController::OnCreate() { experienceAudio = GetComponent<engine::AudioSource>(); }

void ExperienceAudioController::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!experienceAudio) return;
    experienceAudio->SetClip(clip);
    experienceAudio->Play();
}

void ExperienceAudioController::StopAudio() {
    if (experienceAudio) experienceAudio->Stop();
}

}  // namespace app
