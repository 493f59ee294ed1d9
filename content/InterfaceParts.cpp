/*
 * Builds interface pieces as child objects of a given parent and returns the component the caller
 * is likely to go on configuring. Two layout helpers do the placing, one covering the parent and
 * one measuring down from its top edge, and the text, button and field builders are stacked on
 * them. Labels ignore pointers, so a press on a caption reaches the face beneath it.
 */
#include "content/InterfaceParts.h"

#include "platform/shapes.h"

namespace content {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using namespace screen_colours;

engine::Text* MakeLabel(SceneObject* parent, const std::string& text, int fontSize, const std::string& name) {
    SceneObject* o = SceneObject::Create(name.empty() ? parent->name() + "Label" : name, &parent->transform());
    Stretch(o);
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

engine::InterfaceRect* Stretch(SceneObject* o) {
    // Anchors on opposite corners make the size delta a difference from the parent's size, so zero
    // means an exact fit that follows the parent when it resizes.
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

engine::InterfaceRect* PlaceFromTop(SceneObject* o, float top, Vector2 size) {
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin({0.5f, 1.f});
    rect->SetAnchorMax({0.5f, 1.f});
    rect->SetSizeDelta(size);
    // The position is that of the rectangle's centre, hence the half height: a top of -40 and a
    // height of 50 give -65, so it spans -40 to -90.
    rect->SetAnchoredPosition({0, top - size.y / 2});
    return rect;
}

engine::Text* AddText(SceneObject* parent, const std::string& name, const std::string& text, float top, Vector2 size,
                      int fontSize, engine::TextAnchor alignment) {
    SceneObject* o = SceneObject::Create(name, &parent->transform());
    PlaceFromTop(o, top, size);
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

engine::Text* AddCaption(SceneObject* parent, const std::string& text, int fontSize, Color color) {
    engine::Text* label = MakeLabel(parent, text, fontSize);
    label->color = color;
    return label;
}

engine::Button* AddPillButton(SceneObject* parent, const std::string& name, const std::string& text, float top,
                              Vector2 size, Color color) {
    SceneObject* o = SceneObject::Create(name, &parent->transform());
    PlaceFromTop(o, top, size);
    auto* face = o->AddComponent<platform::RoundedRect>();
    face->color = color;
    // Half the height rounds the ends fully: 28 for the default height of 56.
    face->cornerRadius = size.y * 0.5f;
    face->borderWidth = 2;
    face->borderColor = Color(1.f, 1.f, 1.f, 0.35f);
    auto* button = o->AddComponent<engine::Button>();
    AddCaption(o, text, 22, Color::White());
    return button;
}

app::Input_Validator* AddField(SceneObject* screen, const std::string& name, const std::string& placeholder, float top,
                               engine::InputContentType type, app::fieldEntryType rule, const std::string& errorText,
                               int minimumLength) {
    // The border is a sibling created before the field, so the field is drawn over it and a rim of
    // 3 units shows all round. With `top` at -100 the border spans -97 to -153 and the field -100
    // to -150.
    SceneObject* border = SceneObject::Create(name + "ErrorBorder", &screen->transform());
    PlaceFromTop(border, top + 3, {346, 56});
    border->AddComponent<platform::RoundedRect>()->color = kError;
    border->GetComponent<engine::Image>()->raycastTarget = false;

    SceneObject* o = SceneObject::Create(name, &screen->transform());
    PlaceFromTop(o, top, {340, 50});
    o->AddComponent<platform::RoundedRect>()->color = kField;
    auto* field = o->AddComponent<engine::InputField>();
    field->SetContentType(type);
    field->SetCharacterLimit(128);
    engine::Text* shown = AddCaption(o, "", 20, Color(0.05f, 0.1f, 0.15f, 1.f));
    shown->alignment = engine::TextAnchor::MiddleLeft;
    field->textComponent = shown;
    engine::Text* hint = AddCaption(o, placeholder, 20, Color(0.45f, 0.5f, 0.55f, 1.f));
    // Both captions are named after the field at first; renaming this one keeps them apart.
    hint->sceneObject()->SetName(name + "Placeholder");
    hint->alignment = engine::TextAnchor::MiddleLeft;
    field->placeholder = hint;

    // The message runs from 52 to 76 units below `top`, so the next element should start lower
    // than that.
    engine::Text* message = AddText(screen, name + "Error", errorText, top - 52, {340, 24}, 16);
    message->color = kError;
    auto* validator = o->AddComponent<app::Input_Validator>();
    validator->inputField = field;
    validator->errorMessage = message;
    validator->errorBorder = border;
    validator->validationType = rule;
    validator->minimumEntryLength = minimumLength;
    return validator;
}

engine::Text* AddNotification(SceneObject* screen, float top, float width) {
    engine::Text* line = AddText(screen, "Notification", "", top, {width, 50}, 18);
    line->color = Color(1.f, 0.85f, 0.4f, 1.f);
    return line;
}

}  // namespace content
