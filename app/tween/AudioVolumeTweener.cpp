/*
 * Passes the tween's value to the audio source's volume and back, doing nothing while source is
 * empty.
 */
#include "app/tween/AudioVolumeTweener.h"

namespace app {

std::optional<float> AudioVolumeTweener::ReadProperty() {
    if (source) return source->volume();
    return std::nullopt;
}

void AudioVolumeTweener::WriteProperty(const float& value) {
    if (source) source->SetVolume(value);
}

}  // namespace app
