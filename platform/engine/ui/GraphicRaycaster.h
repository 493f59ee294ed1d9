#pragma once
// Casts pointer positions against the graphics of the canvas on its object: graphics that
// are ray targets, inside groups that block rays, under the point and (for camera and world
// canvases) facing the camera and in front of it.
#include "platform/engine/ui/Raycaster.h"

namespace engine {

class Canvas;
class Graphic;

class GraphicRaycaster : public Raycaster {
public:
    bool ignoreReversedGraphics = true;  // skip graphics seen from behind

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    // Overlay canvases compete by sorting order and render order; others by camera depth.
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

    Canvas* canvas() const;

private:
    std::vector<Graphic*> graphics_;  // scratch, reused by every cast
};

}  // namespace engine
