#include "content/InterfaceParts.h"

#include "platform/engine/ui/InterfaceRect.h"

#include <algorithm>
#include <cmath>

namespace content {

engine::Image* MakePanel(engine::SceneObject* parent, const std::string& name, engine::Vector2 position,
                         engine::Vector2 size) {
    engine::SceneObject* o = engine::SceneObject::Create(name, &parent->transform());
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o->AddComponent<engine::Image>();
}

engine::Text* MakeLabel(engine::SceneObject* parent, const std::string& text, int fontSize) {
    engine::SceneObject* o = engine::SceneObject::Create(parent->name() + "Label", &parent->transform());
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

std::shared_ptr<engine::Sprite> RingSprite(int size, float thickness) {
    auto texture = std::make_shared<engine::Texture2D>(size, size, "Ring");
    const float outer = size * 0.5f;
    const float inner = outer * (1.f - thickness);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(x + 0.5f - outer, y + 0.5f - outer);
            // One pixel of soft edge on both sides of the band.
            const float alpha = std::clamp(std::min(outer - r, r - inner), 0.f, 1.f);
            texture->SetPixel(x, y, {1, 1, 1, alpha});
        }
    }
    return engine::Sprite::FromTexture(texture);
}

}  // namespace content
