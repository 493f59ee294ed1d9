/*
 * Computes the outlines of interface shapes as signed distances in the rectangle's local space.
 * Raycast turns a screen point into that space and hits where the distance is zero or less, so
 * each shape's SignedDistance alone decides its clickable area.
 */
#include "platform/shapes.h"

#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"

#include <algorithm>
#include <cmath>

namespace platform {

using engine::Color;
using engine::Vector2;

float ShapeValue(float value, float lo, float hi) {
    if (!std::isfinite(value)) value = 0;
    return std::clamp(value, lo, hi);
}

float Shape::DrawMargin() const {
    if (shadow.color.a <= 0) return 0;
    constexpr float kLimit = 1e5f;
    // The sum bounds the shadow's reach on every side: offset (0, -4), softness 6 and spread 0
    // give 10.
    return std::fabs(ShapeValue(shadow.offset.x, -kLimit, kLimit)) +
           std::fabs(ShapeValue(shadow.offset.y, -kLimit, kLimit)) + ShapeValue(shadow.softness, 0, kLimit) +
           ShapeValue(shadow.spread, 0, kLimit);
}

Color Shape::finalBorderColor() const {
    Color c = borderColor * tint;
    c.a *= engine::InterfaceGroup::CombinedAlpha(sceneObject());
    return c;
}

bool Shape::Raycast(const Vector2& screenPoint, const engine::Camera* eventCamera) const {
    Vector2 local;
    if (!rectTransform()->ScreenPointToLocalPoint(screenPoint, eventCamera, local)) return false;
    return SignedDistance(local) <= 0;
}

float Circle::radius() const {
    engine::Rect r = rectTransform()->rect();
    return std::max(0.f, std::min(r.width, r.height) * 0.5f);
}

void Circle::SetRadius(float radius) {
    float r = ShapeValue(radius, 0, 1e6f);
    engine::InterfaceRect* rect = rectTransform();
    // With a size of 100 and a sizeDelta of 20 the anchors give 80, so radius 30 needs a sizeDelta
    // of -20.
    Vector2 span = rect->size() - rect->sizeDelta();  // what the anchors already give
    rect->SetSizeDelta(Vector2(r * 2, r * 2) - span);
}

float Circle::SignedDistance(const Vector2& local) const {
    engine::Rect r = rectTransform()->rect();
    float outer = radius();
    float d = glm::length(local - r.center()) - outer;
    float thickness = ShapeValue(ringThickness, 0, outer);
    if (thickness <= 0 || thickness >= outer) return d;
    // Folds the distance around the middle of the band. With outer radius 50 and thickness 10, a
    // point 45 from the centre gives -5, and one at 40 gives 0, the inner edge.
    return std::fabs(d + thickness * 0.5f) - thickness * 0.5f;
}

float RoundedRect::SignedDistance(const Vector2& local) const {
    engine::Rect r = rectTransform()->rect();
    Vector2 half(std::max(r.width, 0.f) * 0.5f, std::max(r.height, 0.f) * 0.5f);
    float corner = ShapeValue(cornerRadius, 0, std::min(half.x, half.y));
    // Measured from the rectangle shrunk by the corner radius, in one quadrant by symmetry. For
    // half size (50, 30) and corner 10, the point (50, 30) gives q = (10, 10) and a distance of
    // about 4.1, outside the rounding.
    Vector2 q = glm::abs(local - r.center()) - (half - Vector2(corner, corner));
    return glm::length(glm::max(q, Vector2(0, 0))) + std::min(std::max(q.x, q.y), 0.f) - corner;
}

}  // namespace platform
