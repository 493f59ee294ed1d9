#pragma once
// The base of everything the event system casts pointer rays through: one graphic raycaster
// per canvas, one physics raycaster per camera. Enabled raycasters are listed per engine in
// the order they were enabled.
#include "platform/engine/Component.h"
#include "platform/engine/ui/RaycastResult.h"

#include <climits>
#include <vector>

namespace engine {

class Camera;
class PointerEventData;

class Raycaster : public Component {
public:
    // Appends the hits under the record's screen position.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // The camera the screen position is seen through; none for overlay canvases.
    virtual Camera* eventCamera() const = 0;
    // Ordering between raycasters (higher first); INT_MIN when the camera depth decides.
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }

    static const std::vector<Raycaster*>& enabledRaycasters();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
