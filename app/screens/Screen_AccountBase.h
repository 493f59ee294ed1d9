#pragma once
// The base of the account forms: validated fields, one notification line, one submit action
// that checks every field before sending the form's request, and the common answer steps.
// Tab moves to the next field and Return submits, in the window and in scripts alike.
#include "app/screens/Input_Validator.h"
#include "app/screens/Screen_Base.h"
#include "platform/engine/ui/Button.h"
#include "platform/http.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

class Screen_AccountBase : public Screen_Base {
public:
    // The last password entered successfully, in the secure credential store.
    static constexpr const char* kRememberedPasswordKey = "password";

    ScreenID previousScreenID = ScreenID::accountWelcome;
    engine::Ref<engine::Text> displayNotification;
    std::vector<engine::Ref<Input_Validator>> inputFields;
    bool formContainsValidValues = false;

    bool ShowDisplayNotification() const { return showDisplayNotification; }
    void SetShowDisplayNotification(bool show);

    void OnEnable() override;
    void OnFrame() override;

    void ResetScreen();
    void ResetInputFields();
    void ClearForm() { ResetInputFields(); }

    virtual void SubmitEntry() { SubmitEntry(true); }
    virtual void SubmitEntry(bool doFormSubmission);
    // Checks every field, so that each invalid one shows its error; true when all pass.
    bool ReviewInputValues();
    virtual void HandleFormSubmission() {}
    virtual void HandleFormError() {}
    // The error handling's message for the answer, in this screen's notification line.
    virtual void HandleErrorCode(const platform::HttpResponsePtr& response);
    void ShowNotificationMessage(std::string_view displayMessage);
    // Reads the user record into the account; the login screen then moves on to display mode.
    void ObtainUserInfo(bool isLoginScreen);
    virtual void GoBack();

    static void RememberPassword(std::string_view password);
    static std::string RememberedPassword();

protected:
    std::string FieldText(int index) const;
    Input_Validator* Field(int index) const;
    // The button that sends the form; Return does nothing while it waits for an answer.
    virtual engine::Button* SubmitButton() const { return nullptr; }
    static void SetInteractable(const engine::Ref<engine::Button>& button, bool on);

private:
    void FocusNextField();

    bool showDisplayNotification = false;
};

}  // namespace app
