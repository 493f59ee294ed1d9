/*
 * Keeps a per-engine list of enabled canvases, sorts it for drawing, and gathers the graphics that
 * belong to one canvas. It also fits root screen-space canvases to the screen or to a plane in
 * front of their camera, on enabling and again after each frame. OnEnable and OnDisable maintain
 * the list that AllInDrawOrder and renderOrder work from.
 */
#include "platform/engine/ui/Canvas.h"

#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InterfaceRect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct CanvasList {
    std::vector<Canvas*> enabled;  // in the order they were enabled
};
CanvasList& List() { return Engine::Current().service<CanvasList>(); }

// Walks depth first, taking an object's own graphics before its children's, so children come later
// in draw order. An inactive object cuts off its whole subtree.
void CollectGraphics(const SceneObject& o, const Canvas* canvas, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy()) return;
    // A nested canvas is left out with everything below it, as its graphics belong to its own
    // list; the starting canvas passes because it equals `canvas`.
    if (Canvas* own = o.GetComponent<Canvas>(); own && own != canvas) return;
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive() && g->enabled()) out.push_back(g);
    for (const auto& child : o.children()) CollectGraphics(*child, canvas, out);
}
}  // namespace

// A camera-space canvas without a camera counts as overlay, so it still has a place to draw.
bool Canvas::isOverlay() const {
    return renderMode == CanvasRenderMode::ScreenSpaceOverlay ||
           (renderMode == CanvasRenderMode::ScreenSpaceCamera && !worldCamera_);
}

Camera* Canvas::eventCamera() const {
    if (isOverlay()) return nullptr;
    if (Camera* c = worldCamera_.get()) return c;
    // Reached only by a world-space canvas with no camera set, since the other modes without one
    // count as overlay.
    return Camera::main();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Climbs to the top without stopping, so the outermost canvas wins; with none above, the
    // canvas is its own root.
    for (SceneObject* o = sceneObject()->parentObject(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    GraphicsInDrawOrder(out);
    return out;
}

void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out) const {
    out.clear();
    CollectGraphics(*sceneObject(), this, out);
}

std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> order = List().enabled;
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        // Overlays sort last, and so on top, whatever their sortingLayer; the stable sort keeps
        // full ties in the order of enabling.
        if (a->isOverlay() != b->isOverlay()) return b->isOverlay();
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    });
    return order;
}

int Canvas::renderOrder() const {
    auto order = AllInDrawOrder();
    auto it = std::find(order.begin(), order.end(), this);
    // -1 means the canvas is not enabled.
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void Canvas::RefreshScreenPose() {
    // Nested canvases are skipped: only the root is fitted to the screen.
    if (renderMode == CanvasRenderMode::WorldSpace || rootCanvas() != this) return;
    InterfaceRect* rect = InterfaceRect::Of(sceneObject());
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (rect->sizeDelta() != Vector2(w, h)) rect->SetSizeDelta({w, h});
    if (rect->pivot() != Vector2(0.5f, 0.5f)) rect->SetPivot({0.5f, 0.5f});
    Transform& t = transform();
    float worldUnitsPerPixel = 1.f;
    // With a 90 degree field of view and planeDistance 5, viewHeight is 2 * 5 * tan(45) = 10; on a
    // screen 1000 pixels high each pixel is 0.01 units.
    if (Camera* cam = eventCamera()) {
        // The screen's rectangle on a plane in front of the camera, filling its view.
        float viewHeight = cam->orthographic
                               ? 2.f * cam->orthographicSize
                               : 2.f * planeDistance * std::tan(cam->fieldOfView * 0.5f * Math::kDeg2Rad);
        Transform& ct = cam->transform();
        t.SetPositionAndRotation(ct.position() + ct.forward() * planeDistance, ct.rotation());
        // A screen of zero height keeps the scale at 1 instead of dividing by zero.
        if (h > 0) worldUnitsPerPixel = viewHeight / h;
    } else {
        // One unit per pixel, centred: at 1920 x 1080 the position is (960, 540), which puts the
        // lower left corner at the origin.
        t.SetPositionAndRotation({w * 0.5f, h * 0.5f, 0}, QuatIdentity());
    }
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::one;
    // Dividing by the parent's scale cancels it: for 0.01 under a parent scaled by 2, the local
    // scale is 0.005.
    t.SetLocalScale(Vector3(worldUnitsPerPixel) / parentScale);
}

void Canvas::OnCreate() { InterfaceRect::Of(sceneObject()); }

void Canvas::OnEnable() {
    List().enabled.push_back(this);
    RefreshScreenPose();
}

void Canvas::OnDisable() {
    // List() needs a current engine, and the list is that engine's service, so without one there
    // is nothing to erase from.
    if (Engine::TryCurrent()) std::erase(List().enabled, this);
}

// Repeated each frame so the canvas follows screen size changes and camera movement.
void Canvas::OnAfterFrame() { RefreshScreenPose(); }

}  // namespace engine
