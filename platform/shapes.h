#pragma once
// The interface shape kit: circles, rings and rounded rectangles. The renderer draws each
// from its signed distance in the fragment shader, so edges stay smooth at any size and
// scale. Shapes are images: colour, tint, group alpha, sprite and the fill of engine::Image
// (amount, method, origin, clockwise) apply as they do to any image, and pointer rays hit a
// shape only inside its outline.
#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"

namespace platform {

// A soft copy of the shape's silhouette drawn under it. Transparent colour: none.
struct ShapeShadow {
    engine::Color color{0, 0, 0, 0};
    engine::Vector2 offset{0, -4};  // canvas units
    float softness = 6;             // blur distance each side of the edge, canvas units
    float spread = 0;               // grows the silhouette before blurring
};

class Shape : public engine::Image {
public:
    // A band this wide inside the outline drawn in borderColor (tinted, group alpha applied).
    float borderWidth = 0;
    engine::Color borderColor = engine::Color::White();
    ShapeShadow shadow;

    // Signed distance from the outline at a point of the rectangle's local space: negative
    // inside, in local units. The renderer's shader computes the same function.
    virtual float SignedDistance(const engine::Vector2& local) const = 0;
    // How far outside the rectangle the shape draws (its shadow), local units.
    float DrawMargin() const;
    // The border's final colour: tint and the enclosing groups' alpha applied.
    engine::Color finalBorderColor() const;

    bool Raycast(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;
};

// A disc filling the largest circle of its rectangle, or a ring of that outer radius.
class Circle : public Shape {
public:
    float ringThickness = 0;  // 0: a solid disc

    // Half the rectangle's shorter side.
    float radius() const;
    // Sizes the rectangle to a square of twice the radius (negative and non-finite read as 0).
    void SetRadius(float radius);

    float SignedDistance(const engine::Vector2& local) const override;
};

// A rectangle with rounded corners (the radius clamped to half the shorter side).
class RoundedRect : public Shape {
public:
    float cornerRadius = 12;

    float SignedDistance(const engine::Vector2& local) const override;
};

// A value safe to hand to the shader: non-finite reads as 0, then clamped to [lo, hi].
float ShapeValue(float value, float lo, float hi);

}  // namespace platform
