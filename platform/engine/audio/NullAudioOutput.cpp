/*
 * Passes each frame's elapsed time and number to the attached mixer; detached, it does nothing.
 */
#include "platform/engine/audio/NullAudioOutput.h"

#include "platform/engine/audio/AudioMixer.h"

namespace engine {

void NullAudioOutput::OnFrame(float unscaledDeltaTime, std::uint64_t frame) {
    if (mixer_) mixer_->Advance(unscaledDeltaTime, frame);
}

}  // namespace engine
