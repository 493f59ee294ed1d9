#pragma once
// Shows where this object sits on a globe: longitude and latitude in degrees, two decimals
// each, on two lines.
#include "platform/engine.h"
#include "platform/engine/ui/Text.h"

#include <string>

namespace app {

class ReticleLatLong : public engine::Component {
public:
    engine::Ref<engine::SceneObject> earthTransform;
    engine::Ref<engine::Text> latLongLabel;

    // "{0:f2}\n{1:f2}" with the longitude first.
    static std::string FormatLatLong(float longitude, float latitude);

    void OnFrame() override;
};

}  // namespace app
