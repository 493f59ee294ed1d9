/*
 * Shared helpers that place a rectangle against an edge or corner of its parent and build plain
 * labels and buttons from it.
 */
#include "content/SceneWidgets.h"

#include "platform/engine/ui/Image.h"

namespace content {

engine::InterfaceRect* PlaceRect(engine::SceneObject* o, engine::Vector2 anchor, engine::Vector2 offset,
                                 engine::Vector2 size) {
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    // Shifts the centre inwards by half the size at an edge, so the offset counts from edge to
    // edge: a 40-high rectangle anchored at the top with offset 0 gets y -20.
    rect->SetAnchoredPosition(offset + (engine::Vector2(0.5f) - anchor) * size);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Text* AddLabel(engine::SceneObject* parent, const std::string& name, const std::string& text, int size,
                       engine::TextAnchor alignment) {
    engine::SceneObject* o = engine::SceneObject::Create(name, &parent->transform());
    Stretch(o);
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = alignment;
    // Taps pass through to whatever the label covers.
    label->raycastTarget = false;
    return label;
}

engine::Button* AddButton(engine::SceneObject* parent, const std::string& name, const std::string& text,
                          engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
    engine::SceneObject* o = engine::SceneObject::Create(name, &parent->transform());
    PlaceRect(o, anchor, offset, size);
    o->AddComponent<engine::Image>()->color = engine::Color(0.08f, 0.3f, 0.45f, 0.85f);
    // The font size is 0.4 of the height, rounded down: 70 gives 28.
    AddLabel(o, name + "Label", text, static_cast<int>(size.y * 0.4f));
    return o->AddComponent<engine::Button>();
}

}  // namespace content
