#pragma once
// The dwell progress shown on a reticle-style ring: a filled image on a canvas that hides
// itself while the progress is exactly 0.
#include "platform/engine.h"
#include "platform/engine/ui/Image.h"

namespace app {

class ReticleLoader : public engine::Component {
public:
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<engine::Image> loadingImage;
    bool disableCanvas = true;

    virtual void UpdateReticleLoad(float normalisedPercentage);
};

}  // namespace app
