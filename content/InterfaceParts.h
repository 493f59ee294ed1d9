#pragma once
// Small builders for the scenes' interface: panels, labels, and the pieces of the phone-column
// screens (pill buttons, validated input fields, notification lines).
#include "app/screens/Input_Validator.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

#include <string>

namespace content {

// The colours of the phone-column screens.
namespace screen_colours {
inline constexpr engine::Color kSea(0.02f, 0.16f, 0.26f, 1.f);
inline constexpr engine::Color kPanel(0.05f, 0.25f, 0.38f, 1.f);
inline constexpr engine::Color kButton(0.1f, 0.55f, 0.65f, 1.f);
inline constexpr engine::Color kQuiet(0.2f, 0.34f, 0.44f, 1.f);
inline constexpr engine::Color kError(0.9f, 0.3f, 0.25f, 1.f);
inline constexpr engine::Color kField(0.93f, 0.96f, 0.98f, 1.f);
}  // namespace screen_colours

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

// The object's rectangle covers its parent's.
engine::InterfaceRect* Stretch(engine::SceneObject* o);
// `top` is the element's top edge below the top centre of its parent (negative downwards).
engine::InterfaceRect* PlaceFromTop(engine::SceneObject* o, float top, engine::Vector2 size);
// A label of `size` placed as PlaceFromTop does, not hit by pointers.
engine::Text* AddText(engine::SceneObject* parent, const std::string& name, const std::string& text, float top,
                      engine::Vector2 size, int fontSize = 20,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A label covering `parent`, named after it, not hit by pointers.
engine::Text* AddCaption(engine::SceneObject* parent, const std::string& text, int fontSize, engine::Color color);
// A pill-shaped button with a light rim and a centred caption, placed as PlaceFromTop does.
engine::Button* AddPillButton(engine::SceneObject* parent, const std::string& name, const std::string& text, float top,
                              engine::Vector2 size = {300, 56}, engine::Color color = screen_colours::kButton);
// An input field with its placeholder, its error border and the message shown under it.
app::Input_Validator* AddField(engine::SceneObject* screen, const std::string& name, const std::string& placeholder,
                               float top, engine::InputContentType type, app::fieldEntryType rule,
                               const std::string& errorText, int minimumLength = 0);
// A form's notification line, hidden until a message is shown.
engine::Text* AddNotification(engine::SceneObject* screen, float top, float width);

}  // namespace content
