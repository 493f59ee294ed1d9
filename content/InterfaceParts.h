#pragma once
// Small builders for the scenes' interface: panels and labels.
#include "platform/engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

#include <string>

namespace content {

// A graphic (an image unless another kind is named) of `size` at `position`, anchored at the
// parent's centre.
template <typename T = engine::Image>
T* MakePanel(engine::SceneObject* parent, const std::string& name, engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject* o = engine::SceneObject::Create(name, &parent->transform());
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o->AddComponent<T>();
}
// A centred label filling its parent, not hit by pointers; named after its parent unless named.
engine::Text* MakeLabel(engine::SceneObject* parent, const std::string& text, int fontSize = 20,
                        const std::string& name = {});

}  // namespace content
