/*
 * Casts the pointer through the camera on the same object and appends a result for each physics
 * hit it keeps. It adds nothing without a camera or when the pointer is outside the camera's pixel
 * rectangle.
 */
#include "platform/engine/ui/PhysicsRaycaster.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ui/EventData.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* cam = eventCamera();
    if (!cam) return;
    Vector2 point = eventData.position;
    if (!cam->pixelRect().Contains(point)) return;
    Ray ray = cam->ScreenPointToRay({point.x, point.y, 0});
    float reach = cam->farClipPlane - cam->nearClipPlane;
    int count = Physics::RaycastAll(ray, hits_, reach, cam->cullingMask & eventMask);
    // With a limit of 2, five hits are cut to the first two in the buffer.
    if (maxRayIntersections > 0 && count > maxRayIntersections) count = maxRayIntersections;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits_[static_cast<std::size_t>(i)];
        RaycastResult r;
        r.sceneObject = hit.collider->sceneObject();
        r.module = static_cast<Raycaster*>(this);
        r.distance = hit.distance;
        // The list may already hold other raycasters' hits: after three of them, the first one
        // here gets index 3.
        r.index = static_cast<int>(results.size());
        r.worldPosition = hit.point;
        r.worldNormal = hit.normal;
        r.screenPosition = point;
        results.push_back(r);
    }
}

}  // namespace engine
