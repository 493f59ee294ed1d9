/*
 * Checks one form field by the rule its validationType selects and shows the outcome through an
 * error border and message. CheckValidInput runs the rule and sets both displays together, while
 * enabling the component resets them.
 */
#include "app/screens/Input_Validator.h"

#include "app/screens/EmailValidation.h"
#include "platform/engine/ui/Utf8.h"

#include <algorithm>

namespace app {

void Input_Validator::OnEnable() {
    ResetInput("");
    HideErrorBorder();
}

void Input_Validator::ResetInput(std::string_view fieldText) {
    // With clearField off the typed text survives, but the error displays are still hidden.
    if (clearField) SetInputText(fieldText);
    ToggleErrorMessageDisplay(false);
}

std::string Input_Validator::GetInputText() const { return inputField ? inputField->text() : std::string(); }

void Input_Validator::SetInputText(std::string_view _text) {
    if (inputField) inputField->SetText(_text);
}

bool Input_Validator::CheckValidInput() {
    // A type outside the listed cases counts as valid.
    bool valid = true;
    switch (validationType) {
        case fieldEntryType::standardEntry: valid = HandleLengthCheck(); break;
        case fieldEntryType::emailEntry: valid = HandleEmailEntry(); break;
        case fieldEntryType::passwordEntry: valid = HandlePasswordEntry(); break;
        case fieldEntryType::confirmPassEntry: valid = HandleConfirmPasswordEntry(); break;
        case fieldEntryType::minMaxEntry: valid = minMaxLengthCheck(); break;
    }
    ToggleErrorMessageDisplay(!valid);
    return valid;
}

void Input_Validator::ToggleErrorBorder(bool active) {
    if (errorBorder) errorBorder->SetActive(active);
}

void Input_Validator::ToggleErrorMessage(bool active) {
    if (errorMessage) errorMessage->sceneObject()->SetActive(active);
}

void Input_Validator::ToggleErrorMessageDisplay(bool active) {
    ToggleErrorBorder(active);
    ToggleErrorMessage(active);
}

// Counts characters rather than bytes, so a two-byte UTF-8 letter such as "é" adds one to the
// length.
int Input_Validator::Length() const { return engine::Utf8::CountChars(GetInputText()); }

bool Input_Validator::HandleLengthCheck() const { return Length() >= minimumEntryLength; }
bool Input_Validator::HandleEmailEntry() const { return EmailValidation::ValidateEmail(GetInputText()); }
bool Input_Validator::HandlePasswordEntry() const { return Length() >= minimumEntryLength; }
// Accepts text of any length, even none; the form screens compare it with the password themselves.
bool Input_Validator::HandleConfirmPasswordEntry() const { return Length() >= 0; }

bool Input_Validator::minMaxLengthCheck() const {
    const int length = Length();
    // The bounds are inclusive and may be set in either order: a minimum of 8 with a maximum of 4
    // accepts lengths from 4 to 8.
    return length >= std::min(minimumEntryLength, maximumEntryLength) &&
           length <= std::max(minimumEntryLength, maximumEntryLength);
}

}  // namespace app
