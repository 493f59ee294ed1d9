#pragma once
// Small builders of interface pieces shared by the scene builders.
#include "content/InterfaceParts.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

#include <string>

namespace content {

// A rectangle of `size` whose corner nearest `anchor` sits `offset` from that anchor. The pivot
// stays in the middle: children stretched over a rectangle with another pivot are drawn shifted.
engine::InterfaceRect* PlaceRect(engine::SceneObject* o, engine::Vector2 anchor, engine::Vector2 offset,
                                 engine::Vector2 size);
// A label covering `parent`, which passes pointer rays through.
engine::Text* AddLabel(engine::SceneObject* parent, const std::string& name, const std::string& text, int size,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A coloured button with a centred label, placed as PlaceRect does.
engine::Button* AddButton(engine::SceneObject* parent, const std::string& name, const std::string& text,
                          engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);

}  // namespace content
