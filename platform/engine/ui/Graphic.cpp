/*
 * Works out a graphic's rectangle, canvas, depth and colour from the hierarchy at each call,
 * storing none of them.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"

#include <algorithm>

namespace engine {

InterfaceRect* Graphic::rectTransform() const { return InterfaceRect::Of(sceneObject()); }

Canvas* Graphic::canvas() const { return sceneObject()->GetComponentInParent<Canvas>(true); }

// Builds the canvas's whole draw list and searches it, so in a loop take the index from one list,
// as GraphicRaycaster::Raycast does.
int Graphic::depth() const {
    Canvas* c = canvas();
    if (!c) return -1;
    auto order = c->GraphicsInDrawOrder();
    auto it = std::find(order.begin(), order.end(), this);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

Color Graphic::finalColor() const {
    Color c = color * tint;
    // With a white tint, alpha 0.8 inside groups combining to 0.5 draws at 0.4.
    c.a *= InterfaceGroup::CombinedAlpha(sceneObject());
    return c;
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    return rectTransform()->ContainsScreenPoint(screenPoint, eventCamera);
}

void Graphic::OnCreate() { rectTransform(); }

}  // namespace engine
