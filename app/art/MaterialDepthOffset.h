#pragma once
// Draws the object's material a few queue places after its shader's own queue, to order
// overlapping transparent scenery.
#include "platform/engine.h"
#include "platform/engine/render/Material.h"

#include <memory>

namespace app {

class MaterialDepthOffset : public engine::Component {
public:
    // Changes the shared material (every user of it) instead of this renderer's own copy.
    bool sharedMaterial = false;
    int QueueOffset = 1;
    std::shared_ptr<engine::Material> mat;

    void OnEnable() override;
};

}  // namespace app
