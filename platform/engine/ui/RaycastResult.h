#pragma once
// One hit of an interface or physics ray cast, and the standard order in which hits compete.
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace engine {

class Raycaster;

struct RaycastResult {
    Ref<SceneObject> sceneObject;
    Ref<Raycaster> module;       // the raycaster that found it
    float distance = 0;          // from the event camera (0 for overlay canvases)
    int index = 0;               // position in the result list when it was added
    int depth = 0;               // draw order within its canvas; later is on top
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    Vector2 screenPosition{0, 0};

    bool isValid() const { return sceneObject && module; }
    void Clear() { *this = RaycastResult{}; }

    // The standard ordering; negative when `a` comes first. Hits of different raycasters
    // compare by event-camera depth (higher first), then by the raycasters' sort-order and
    // render-order priorities (higher first); then every hit by sorting layer and sorting
    // order (higher first), depth within one raycaster (higher first), distance (nearer
    // first) and finally index.
    static int Compare(const RaycastResult& a, const RaycastResult& b);
    static bool SortsBefore(const RaycastResult& a, const RaycastResult& b) { return Compare(a, b) < 0; }
};

}  // namespace engine
