/*
 * Forwards the static volume and pause controls to the one shared mixer, while enabling and
 * disabling report to AudioSystem, whose count of enabled listeners decides whether the voices are
 * heard.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() { return AudioSystem::Get().mixer().masterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().mixer().SetMasterVolume(volume); }
bool AudioListener::paused() { return AudioSystem::Get().mixer().allPaused(); }
void AudioListener::SetPaused(bool paused) { AudioSystem::Get().mixer().SetAllPaused(paused); }

void AudioListener::OnEnable() { AudioSystem::Get().ListenerEnabled(); }
void AudioListener::OnDisable() { AudioSystem::Get().ListenerDisabled(); }

}  // namespace engine
