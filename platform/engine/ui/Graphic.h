#pragma once
// The base of everything an interface draws: a colour, a tint applied on top of it by state
// behaviours (white by default), and whether pointer rays stop on it. The rectangle it fills
// is its object's InterfaceRect (added when the object has none).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera;
class Canvas;
class InterfaceRect;

class Graphic : public Component {
public:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;

    // The object's rectangle; added when missing.
    InterfaceRect* rectTransform() const;
    // The nearest canvas above (or on) this object; none when it is not on a canvas.
    Canvas* canvas() const;
    // Index in the canvas's draw order; -1 when it does not draw.
    int depth() const;
    // What the renderer draws with: colour, tint and the alpha of the enclosing groups.
    Color finalColor() const;

    // Whether a screen point seen through `eventCamera` hits this graphic (its rectangle).
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

    void OnCreate() override;
};

}  // namespace engine
