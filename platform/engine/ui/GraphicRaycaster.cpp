/*
 * Tests a pointer position against the graphics of the canvas on the same object and appends one
 * result per hit. With an event camera, the position becomes a ray and each hit's distance is
 * measured along it; without one, the distance stays 0. Sorting between raycasters relies on the
 * two priority methods, which treat overlays apart from the rest.
 */
#include "platform/engine/ui/GraphicRaycaster.h"

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InterfaceGroup.h"

namespace engine {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    return c && c->isOverlay() ? c->sortingOrder : Raycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    return c && c->isOverlay() ? c->rootCanvas()->renderOrder() : Raycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    // The canvas is cast where it was last placed, not placed again here: a camera lent to
    // the canvas for the cast must not move it.
    Canvas* c = canvas();
    if (!c) return;
    Camera* cam = eventCamera();
    Vector2 point = eventData.position;
    Ray ray(Vector3(point, 0), Vec3::forward);
    if (cam) {
        // A point outside the camera's part of the screen can't hit what that camera shows.
        if (!cam->pixelRect().Contains(point)) return;
        ray = cam->ScreenPointToRay({point.x, point.y, 0});
    }

    c->GraphicsInDrawOrder(graphics_);
    // Front to back, so the list comes out in draw order reversed.
    for (int depth = static_cast<int>(graphics_.size()) - 1; depth >= 0; --depth) {
        Graphic* g = graphics_[static_cast<std::size_t>(depth)];
        if (!g->raycastTarget || !InterfaceGroup::BlocksRaycasts(g->sceneObject())) continue;
        if (!g->Raycast(point, cam)) continue;
        const Transform& t = g->transform();
        Vector3 forward = t.forward();
        float distance = 0;
        if (cam) {
            // A graphic faces the camera when its forward runs the same way as the camera's. One
            // seen exactly edge-on gives 0 and is skipped too.
            if (ignoreReversedGraphics && glm::dot(cam->transform().forward(), forward) <= 0) continue;
            float facing = glm::dot(forward, ray.direction);
            // The ray runs along the graphic's plane, and the division below would blow up.
            if (std::fabs(facing) < 1e-8f) continue;
            // Where the ray meets the graphic's plane: a plane 10 units ahead, met at 60 degrees
            // from its forward, has facing 0.5 and distance 20. A negative result lies behind the
            // ray's origin.
            distance = glm::dot(forward, t.position() - ray.origin) / facing;
            if (distance < 0) continue;
        }
        RaycastResult r;
        r.sceneObject = g->sceneObject();
        r.module = static_cast<Raycaster*>(this);
        r.distance = distance;
        // Results are appended to a shared list, so the index also counts hits from raycasters
        // that ran earlier.
        r.index = static_cast<int>(results.size());
        r.depth = depth;
        r.sortingLayer = c->sortingLayer;
        r.sortingOrder = c->sortingOrder;
        r.worldPosition = cam ? ray.GetPoint(distance) : Vector3(point, t.position().z);
        r.worldNormal = -forward;
        r.screenPosition = point;
        results.push_back(r);
    }
}

}  // namespace engine
