#pragma once
// The rectangle of an interface element, laid out inside its parent's rectangle: anchors
// (fractions of the parent rectangle), a pivot (fraction of its own), the anchored position
// (pivot offset from the anchor point) and the size delta (size beyond the anchors' span).
// The anchored position is the object's local x, y read relative to the anchors, so moving
// the transform and setting the anchored position are the same thing. Changing a rectangle
// keeps the anchored positions of everything below it. A rectangle whose parent has none
// lays out against an empty rectangle at the parent's origin.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <array>
#include <functional>

namespace engine {

class Camera;
class SceneObject;

class InterfaceRect : public Component {
public:
    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);

    // Local rectangle around the pivot, in the object's own units.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Corners clockwise from the bottom-left: local, and in world space.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Where a screen point seen through `camera` meets the rectangle's plane, in its local
    // x, y. With no camera the screen point is a world point looked at along +z (overlay
    // canvases, whose world units are pixels). False when the ray misses the plane.
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, const Camera* camera, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screenPoint, const Camera* camera) const;

    // The rectangle of the parent object, if it has one (a parent canvas or graphic always has).
    InterfaceRect* parentRect() const;

    // The object's rectangle, added when it has none (so it can be set inside builders,
    // before the hooks of the components that need it have run).
    static InterfaceRect* Of(SceneObject* object);

private:
    // Reference point of the anchors in the parent's local space: where the pivot sits when
    // the anchored position is zero.
    Vector2 AnchorReference() const;
    // Applies an edit while keeping the anchored positions of this rectangle and those below.
    void EditLayout(const std::function<void()>& edit);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
};

}  // namespace engine
