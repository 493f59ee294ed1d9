#pragma once
// Casts pointer positions, seen through the camera on its object, into the physics scene:
// colliders on layers in both the event mask and the camera's culling mask, up to the far
// clip plane. The camera needs not be enabled.
#include "platform/engine/Physics.h"
#include "platform/engine/ui/Raycaster.h"

namespace engine {

class PhysicsRaycaster : public Raycaster {
public:
    unsigned eventMask = Layers::kEverything;
    int maxRayIntersections = 0;  // 0: every hit

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;

private:
    std::vector<RaycastHit> hits_;
};

}  // namespace engine
