#include "content/InterfaceParts.h"

#include "platform/engine/ui/InterfaceRect.h"


namespace content {

engine::Text* MakeLabel(engine::SceneObject* parent, const std::string& text, int fontSize, const std::string& name) {
    engine::SceneObject* o =
        engine::SceneObject::Create(name.empty() ? parent->name() + "Label" : name, &parent->transform());
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

}  // namespace content
