/*
 * Carries an account form from key press to answer. OnFrame turns Tab and Return into focus moves
 * and submissions; SubmitEntry hides the old notification, checks the fields and hands over to
 * HandleFormSubmission or HandleFormError, which do nothing here and are for derived screens to
 * override. Failed answers go through HandleErrorCode into the notification line. Enabling the
 * screen clears the fields and hides the notification.
 */
#include "app/screens/Screen_AccountBase.h"

#include "app/screens/MenuUIController.h"
#include "app/server/AccountManager.h"
#include "app/server/AppPlatformServices.h"
#include "app/server/ErrorHandler.h"
#include "app/server/TidewanderServer.h"

namespace app {

void Screen_AccountBase::SetShowDisplayNotification(bool show) {
    showDisplayNotification = show;
    if (displayNotification) displayNotification->sceneObject()->SetActive(show);
}

void Screen_AccountBase::OnEnable() { ResetScreen(); }

void Screen_AccountBase::OnFrame() {
    if (inputFields.empty()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab)) FocusNextField();
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) {
        // A form that names no submit button accepts Return at any time.
        engine::Button* submit = SubmitButton();
        if (!submit || submit->interactable()) SubmitEntry();
    }
}

// Expects a non-empty list, which OnFrame ensures, since next indexes it unchecked. With three
// fields, focus on index 2 goes to (2 + 1) % 3 = 0; with nothing focused, the first field gets it.
void Screen_AccountBase::FocusNextField() {
    std::size_t next = 0;
    for (std::size_t i = 0; i < inputFields.size(); ++i) {
        const auto& field = inputFields[i];
        if (field && field->inputField && field->inputField->isFocused()) {
            field->inputField->DeactivateInputField();
            next = (i + 1) % inputFields.size();
            break;
        }
    }
    if (inputFields[next] && inputFields[next]->inputField) inputFields[next]->inputField->ActivateInputField();
}

void Screen_AccountBase::ResetScreen() {
    ResetInputFields();
    SetShowDisplayNotification(false);
}

void Screen_AccountBase::ResetInputFields() {
    for (auto& field : inputFields)
        if (field) field->ResetInput("");
}

// Passing false stops after the check: formContainsValidValues is refreshed, but neither handler
// runs.
void Screen_AccountBase::SubmitEntry(bool doFormSubmission) {
    SetShowDisplayNotification(false);
    formContainsValidValues = ReviewInputValues();
    if (!doFormSubmission) return;
    if (formContainsValidValues)
        HandleFormSubmission();
    else
        HandleFormError();
}

// Unset entries are skipped, so a form without fields counts as valid.
bool Screen_AccountBase::ReviewInputValues() {
    bool allValid = true;
    for (auto& field : inputFields)
        if (field && !field->CheckValidInput()) allValid = false;
    return allValid;
}

void Screen_AccountBase::HandleErrorCode(const platform::HttpResponsePtr& response) {
    ShowNotificationMessage(ErrorHandler::HandleError(response));
}

void Screen_AccountBase::ShowNotificationMessage(std::string_view displayMessage) {
    if (displayNotification) displayNotification->text = std::string(displayMessage);
    SetShowDisplayNotification(true);
}

void Screen_AccountBase::ObtainUserInfo(bool isLoginScreen) {
    engine::Ref<Screen_AccountBase> self(this);
    TidewanderServer::GetUserInfo([self, isLoginScreen](const platform::HttpResponsePtr& response, bool success,
                                                       const ServerData& data, int) {
        if (!self) return;
        if (!success) return self->HandleErrorCode(response);
        // Data of another type leaves the username as it was, and the login screen still moves on.
        if (const auto* user = std::get_if<UserInfo>(&data)) AccountManager::Instance()->SetUsername(user->name);
        if (isLoginScreen) self->MoveTo(ScreenID::displayMode);
    });
}

void Screen_AccountBase::GoBack() { MoveTo(previousScreenID); }

void Screen_AccountBase::RememberPassword(std::string_view password) {
    if (!AppPlatformServices::SecureStore().Set(kRememberedPasswordKey, password))
        engine::Log::Warning("The password could not be remembered");
}

std::string Screen_AccountBase::RememberedPassword() {
    // With nothing stored the result is an empty string, so callers can't tell that from a stored
    // empty password.
    return AppPlatformServices::SecureStore().Get(kRememberedPasswordKey).value_or("");
}

std::string Screen_AccountBase::FieldText(int index) const {
    Input_Validator* field = Field(index);
    return field ? field->GetInputText() : std::string();
}

// The sign is tested before the cast, because -1 as size_t would become a huge index. An index out
// of range gives null, which FieldText turns into an empty string.
Input_Validator* Screen_AccountBase::Field(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < inputFields.size() ? inputFields[static_cast<std::size_t>(index)].get()
                                                                              : nullptr;
}

void Screen_AccountBase::SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

}  // namespace app
