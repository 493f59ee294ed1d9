/*
 * Edits one line of text while focused and keeps its label and placeholder in step. Typed text and
 * text set by code both pass through Append, which asks Accepts about each character in turn.
 * Focus follows the event system's selection: OnSelect activates the field, while OnDeselect,
 * OnDisable, Return or losing interactability ends the edit and raises onEndEdit.
 */
#include "platform/engine/ui/InputField.h"

#include "platform/engine/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Utf8.h"

namespace engine {
namespace {
constexpr std::string_view kEmailSpecials = "!#$%&'*+-/=?^_`{|}~";

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

void InputField::SetContentType(InputContentType type) {
    contentType_ = type;
    // Filters the existing text again under the new type: "a1b2" becomes "12" for IntegerNumber.
    // The copy is needed because Replace takes a view and empties text_ before reading it.
    Replace(std::string(text_), true);
}

InputType InputField::inputType() const {
    return contentType_ == InputContentType::Password ? InputType::Password : InputType::Standard;
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Replace(std::string(text_), true);
}

std::string InputField::displayText() const {
    if (inputType() != InputType::Password) return text_;
    return std::string(static_cast<std::size_t>(Utf8::CountChars(text_)), asteriskChar);
}

bool InputField::Accepts(std::string_view c) const {
    if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x20) return false;
    if (characterLimit_ > 0 && Utf8::CountChars(text_) >= characterLimit_) return false;
    // A multi-byte character becomes a null here, which no restricted type accepts.
    char ch = c.size() == 1 ? c[0] : '\0';
    switch (contentType_) {
    case InputContentType::Standard:
    case InputContentType::Password: return true;
    case InputContentType::IntegerNumber:
        if (ch >= '0' && ch <= '9') return true;
        return ch == '-' && text_.empty();
    case InputContentType::EmailAddress:
        if (IsAsciiAlnum(ch) || (ch && kEmailSpecials.find(ch) != std::string_view::npos)) return true;
        if (ch == '@') return text_.find('@') == std::string::npos;
        // Refuses two dots in a row, so "a..b" ends up as "a.b".
        if (ch == '.') return text_.empty() || text_.back() != '.';
        return false;
    }
    return false;
}

bool InputField::Append(std::string_view typed) {
    bool changed = false;
    for (std::size_t i = 0; i < typed.size();) {
        std::string_view c = Utf8::CharAt(typed, i);
        // Each character is judged against the text including those just added, and a refused one
        // is skipped without stopping the rest: "1-2" gives "12" in an integer field.
        if (Accepts(c)) {
            text_ += c;
            changed = true;
        }
        i += c.size();
    }
    return changed;
}

void InputField::Replace(std::string_view text, bool notify) {
    std::string before = std::move(text_);
    text_.clear();
    Append(text);
    // Compares the filtered result, so a replacement that ends up equal raises no event. The label
    // is still refreshed, since switching to Password changes what is shown but not the text.
    if (text_ != before) Changed(notify);
    else UpdateLabel();
}

void InputField::Changed(bool notify) {
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) t->text = displayText();
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    EventSystem* system = EventSystem::current();
    // Selecting this object calls OnSelect, which comes back here. These checks end that loop and
    // avoid a selection the event system would refuse and log.
    if (system && system->currentSelectedObject() != sceneObject() && !system->alreadySelecting())
        system->SetSelectedObject(sceneObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again doesn't raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnFrame() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Typing comes before Backspace, and both share one onValueChanged per frame. Return is
    // handled last, so onEndEdit gets the text with this frame's input.
    bool changed = Append(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        // Cuts from the first byte of the last character, so a multi-byte one goes whole.
        text_.erase(Utf8::LastCharStart(text_));
        changed = true;
    }
    if (changed) Changed(true);
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

}  // namespace engine
