/*
 * Derives an element's rectangle from its anchors, pivot and size delta, and maps screen points
 * into it. Only those four values are stored: sizes are computed through the parent on each call,
 * and the anchored position is read back from the transform. Because of that, a layout edit has to
 * record positions under the old values and write them back under the new ones.
 */
#include "platform/engine/ui/InterfaceRect.h"

#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
// Lists the rectangles below an object, parents first, with their anchored positions at this
// moment. Objects without a rectangle add no entry, but their descendants are still visited.
void CollectRects(const SceneObject& o, std::vector<std::pair<InterfaceRect*, Vector2>>& out) {
    for (const auto& child : o.children()) {
        if (auto* r = child->GetComponent<InterfaceRect>()) out.emplace_back(r, r->anchoredPosition());
        CollectRects(*child, out);
    }
}
}  // namespace

InterfaceRect* InterfaceRect::Of(SceneObject* object) {
    if (auto* r = object->GetComponent<InterfaceRect>()) return r;
    return object->AddComponent<InterfaceRect>();
}

InterfaceRect* InterfaceRect::parentRect() const {
    SceneObject* p = sceneObject()->parentObject();
    if (!p) return nullptr;
    // Only the immediate parent is asked; a rectangle further up is not used across a plain object
    // in between.
    if (auto* r = p->GetComponent<InterfaceRect>()) return r;
    // A canvas or graphic gets its rectangle when its hooks run, which inside a builder is
    // after its children were laid out: give it the rectangle now so they lay out against it.
    if (p->GetComponent<Canvas>() || p->GetComponent<Graphic>()) return Of(p);
    return nullptr;
}

Vector2 InterfaceRect::AnchorReference() const {
    InterfaceRect* parent = parentRect();
    if (!parent) return {0, 0};
    Rect pr = parent->rect();
    Vector2 lo(pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y);
    Vector2 hi(pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y);
    // The pivot picks the point between the two anchors. With a parent running from -100 to 100
    // and anchors at 0.25 and 0.75, lo is -50 and hi is 50, so a pivot of 0.5 gives 0 and a pivot
    // of 0 gives -50.
    return lo + (hi - lo) * pivot_;
}

Rect InterfaceRect::rect() const {
    Vector2 span{0, 0};
    // Equal anchors span nothing, so the size is the size delta alone. Anchors at 0.25 and 0.75 in
    // a parent 200 wide span 100, and a delta of 10 makes that 110.
    if (InterfaceRect* parent = parentRect()) span = parent->size() * (anchorMax_ - anchorMin_);
    Vector2 s = span + sizeDelta_;
    // The pivot lies at the local origin: a width of 100 with pivot 0.5 runs from -50 to 50.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 InterfaceRect::anchoredPosition() const {
    const Vector3& p = transform().localPosition();
    return Vector2(p.x, p.y) - AnchorReference();
}

// Children lay out against this rectangle's size and pivot only, so moving it moves them along.
void InterfaceRect::SetAnchoredPosition(const Vector2& v) {
    Vector2 p = AnchorReference() + v;
    // The local z is not part of the layout and is carried over.
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}

void InterfaceRect::SetAnchorMin(const Vector2& v) { EditLayout([&] { anchorMin_ = v; }); }
void InterfaceRect::SetAnchorMax(const Vector2& v) { EditLayout([&] { anchorMax_ = v; }); }
void InterfaceRect::SetPivot(const Vector2& v) { EditLayout([&] { pivot_ = v; }); }
void InterfaceRect::SetSizeDelta(const Vector2& v) { EditLayout([&] { sizeDelta_ = v; }); }

void InterfaceRect::EditLayout(const std::function<void()>& edit) {
    // Parents come before their children, so each is placed against its final parent rect.
    std::vector<std::pair<InterfaceRect*, Vector2>> kept{{this, anchoredPosition()}};
    // Must come before the edit, since anchored positions are computed from the values it changes.
    CollectRects(*sceneObject(), kept);
    edit();
    for (const auto& [r, pos] : kept) r->SetAnchoredPosition(pos);
}

std::array<Vector3, 4> InterfaceRect::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.y, 0)};
}

std::array<Vector3, 4> InterfaceRect::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (Vector3& c : corners) c = transform().TransformPoint(c);
    return corners;
}

bool InterfaceRect::ScreenPointToLocalPoint(const Vector2& screenPoint, const Camera* camera,
                                            Vector2& local) const {
    Vector3 origin(screenPoint.x, screenPoint.y, 0);
    Vector3 direction = Vec3::forward;
    if (camera) {
        Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
        origin = ray.origin;
        direction = ray.direction;
    }
    Vector3 normal = transform().forward();
    float facing = glm::dot(normal, direction);
    // A ray almost parallel to the plane has no usable meeting point, and the division below would
    // blow up.
    if (std::fabs(facing) < 1e-8f) return false;
    // Distance along the ray to the plane, in lengths of the direction vector.
    float t = glm::dot(normal, transform().position() - origin) / facing;
    if (camera && t < 0) return false;  // behind the camera
    Vector3 p = transform().InverseTransformPoint(origin + direction * t);
    local = {p.x, p.y};
    return true;
}

bool InterfaceRect::ContainsScreenPoint(const Vector2& screenPoint, const Camera* camera) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    Rect r = rect();
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace engine
