#pragma once
// The account forms: login, create account (with the birth date from the date picker),
// activation by e-mailed code, activated, forgot password and password reset.
#include "app/screens/Screen_AccountBase.h"
#include "platform/mobile.h"

#include <chrono>
#include <memory>

namespace app {

inline constexpr const char* kPasswordsDoNotMatch = "Passwords do not match - please try again";

// In a development build with the in-process server, says in `note` which folder holds the
// e-mails with the codes; hides it otherwise.
void ShowDevelopmentCodeNote(const engine::Ref<engine::Text>& note);

class Screen_AccountLogin : public Screen_AccountBase {
public:
    static constexpr int FORM_ENTRY_EMAIL = 0;
    static constexpr int FORM_ENTRY_PASSWORD = 1;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::SceneObject> passResetNotification;

    void HandleFormSubmission() override;
    void CreateFreeAccount();
    void ForgotPassword();
    void SkipToAuthorisationCode();

protected:
    engine::Button* SubmitButton() const override { return button.get(); }
};

class Screen_AccountCreate : public Screen_AccountBase, public platform::IPlatformMessageReceiver {
public:
    static constexpr int FORM_ENTRY_NAME = 0;
    static constexpr int FORM_ENTRY_EMAIL = 1;
    static constexpr int FORM_ENTRY_PASSWORD = 2;
    static constexpr int FORM_ENTRY_PASSWORD_CONFIRM = 3;
    static constexpr const char* kNoDate = "Please enter a date";
    static constexpr const char* kDateNotInPast = "The date can't be set today or in the future ";

    engine::Ref<engine::Button> createAccountButton;
    engine::Ref<engine::Button> calendarButton;
    engine::Ref<engine::Text> dayTextField;
    engine::Ref<engine::Text> monthTextField;
    engine::Ref<engine::Text> yearTextField;
    engine::Ref<engine::SceneObject> dateErrorBorder;
    std::unique_ptr<platform::JavaObject> javaClass;
    std::chrono::year_month_day selectedDate = Today();

    static inline engine::Ref<Screen_AccountCreate> accountCreateAndroid;
    static inline std::chrono::year_month_day selectedDateAndroid{};

    // The local calendar day now.
    static std::chrono::year_month_day Today();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void SelectDate();
    // The picker's answers: the three parts as text, then the date they make.
    void SetDay(std::string_view day);
    void SetMonth(std::string_view month);
    void SetYear(std::string_view year);
    void SetAndroidDateValue();
    void SetDateLabels(std::chrono::year_month_day dateTime);
    bool ReceivePlatformMessage(std::string_view method, std::string_view value) override;

    using Screen_AccountBase::SubmitEntry;
    // Passwords first, then the fields, then the birth date; stops at the first failure.
    void SubmitEntry() override;
    bool ComparePasswords();
    bool CheckDates();
    void HandleFormSubmission() override;
    void SkipToAuthorisationCode();

    // Year, month and day as "{0:D2}{1:D2}{2:D2}".
    static std::string BirthDate(std::chrono::year_month_day date);

protected:
    engine::Button* SubmitButton() const override { return createAccountButton.get(); }

private:
    bool datePicked_ = false;
};

class Screen_AccountActivationCode : public Screen_AccountBase {
public:
    static constexpr int FORM_ENTRY_AUTH_CODE = 0;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::InputField> emailField;  // not validated
    // Says where a development build's embedded server leaves the e-mails; hidden otherwise.
    engine::Ref<engine::Text> developmentCodeNote;

    void OnEnable() override;
    void HandleFormSubmission() override;
    // Logs in with the activated address and the remembered password.
    void LoginUser();

protected:
    engine::Button* SubmitButton() const override { return button.get(); }
};

class Screen_AccountActivated : public Screen_AccountBase {
public:
    void StartExperience();
};

class Screen_AccountForgotPassword : public Screen_AccountBase {
public:
    static constexpr int FORM_ENTRY_EMAIL = 0;

    engine::Ref<engine::Button> button;

    void HandleFormSubmission() override;

protected:
    engine::Button* SubmitButton() const override { return button.get(); }
};

class Screen_AccountPasswordReset : public Screen_AccountBase {
public:
    static constexpr int FORM_ENTRY_CODE = 0;
    static constexpr int FORM_ENTRY_PASSWORD = 1;
    static constexpr int FORM_ENTRY_PASSWORD_CONFIRM = 2;

    engine::Ref<engine::Button> button;

    using Screen_AccountBase::SubmitEntry;
    void SubmitEntry() override;
    void HandleFormSubmission() override;

protected:
    engine::Button* SubmitButton() const override { return button.get(); }
};

}  // namespace app
