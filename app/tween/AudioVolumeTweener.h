#pragma once
// The volume of an audio source.
#include "app/tween/PropertyTweener.h"
#include "platform/engine/Object.h"
#include "platform/engine/audio/AudioSource.h"

namespace app {

class AudioVolumeTweener : public PropertyTweener<FloatTweener> {
public:
    engine::Ref<engine::AudioSource> source;

protected:
    std::optional<float> ReadProperty() override;
    void WriteProperty(const float& value) override;
};

}  // namespace app
