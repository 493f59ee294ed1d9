#pragma once
// One input field of an account form with its rule, its error border and its error message.
#include "platform/engine.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"

#include <string>
#include <string_view>

namespace app {

enum class fieldEntryType : int {
    standardEntry = 0,     // length at least the minimum
    emailEntry = 1,        // EmailValidation
    passwordEntry = 2,     // length at least the minimum
    confirmPassEntry = 3,  // always; the screen compares it with the password
    minMaxEntry = 4,       // length between the two limits, in either order
};

class Input_Validator : public engine::Component {
public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> errorMessage;
    fieldEntryType validationType = fieldEntryType::standardEntry;
    bool clearField = true;
    int minimumEntryLength = 0;
    int maximumEntryLength = 0;
    engine::Ref<engine::SceneObject> errorBorder;

    void OnEnable() override;

    void ResetInput(std::string_view fieldText);
    std::string GetInputText() const;
    void SetInputText(std::string_view _text);
    // Applies the rule; shows the border and the message when it fails, hides both when not.
    bool CheckValidInput();

    void ShowErrorBorder() { ToggleErrorBorder(true); }
    void HideErrorBorder() { ToggleErrorBorder(false); }
    void ToggleErrorBorder(bool active);
    void ShowErrorMessage() { ToggleErrorMessage(true); }
    void HideErrorMessage() { ToggleErrorMessage(false); }
    void ToggleErrorMessage(bool active);
    void ToggleErrorMessageDisplay(bool active);

    bool HandleLengthCheck() const;
    bool HandleEmailEntry() const;
    bool HandlePasswordEntry() const;
    bool HandleConfirmPasswordEntry() const;
    bool minMaxLengthCheck() const;

private:
    int Length() const;
};

}  // namespace app
