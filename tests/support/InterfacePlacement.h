#pragma once
// Places interface objects in tests by pixels on an overlay canvas.
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceRect.h"

namespace testing_support {

inline engine::SceneObject* MakeOverlayCanvas(const std::string& name = "Canvas") {
    engine::SceneObject* canvas = engine::SceneObject::Create(name);
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

// A child of `parent` whose rectangle is `size` pixels with its bottom-left corner at `corner`
// of the parent's rectangle, carrying a component T.
template <typename T>
T* AddByCorner(engine::SceneObject* parent, engine::Vector2 corner, engine::Vector2 size) {
    engine::SceneObject* o = engine::SceneObject::Create("Graphic", &parent->transform());
    auto* rect = o->AddComponent<engine::InterfaceRect>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(corner);
    return o->AddComponent<T>();
}

}  // namespace testing_support
