/*
 * Sends the account forms to the server and leads the user from screen to screen. Each
 * HandleFormSubmission disables its button and sends the field texts; the reply enables the button
 * again, then either reports the error or stores the result and moves on. AccountManager carries
 * values between screens: registration stores the address that activation confirms, and the forgot
 * password form stores the one that the reset sends. The password remembered at registration lets
 * activation log in without asking again. Replies hold a Ref to their screen and do nothing
 * further when it is null.
 */
#include "app/screens/AccountScreens.h"

#include "app/screens/MenuUIController.h"
#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace app {
namespace {

// The whole label must be a number, and 0 stands for a missing label or unusable text, which the
// date range check then rejects. "07" gives 7, while "7a", " 7" and a number too large for int
// give 0.
int ReadNumber(const engine::Ref<engine::Text>& label) {
    if (!label) return 0;
    int value = 0;
    const std::string& text = label->text;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void SetLabel(const engine::Ref<engine::Text>& label, std::string_view text) {
    if (label) label->text = std::string(text);
}

// A reply that holds another alternative than text gives an empty string.
std::string TextOf(const ServerData& data) {
    const auto* text = std::get_if<std::string>(&data);
    return text ? *text : std::string();
}

}  // namespace

void ShowDevelopmentCodeNote(const engine::Ref<engine::Text>& note) {
    if (!note) return;
    const std::string& outbox = TidewanderServer::LocalServerOutbox();
    // Both conditions must hold; an empty outbox path hides the note even in a development build.
    const bool show = engine::Application::isDevelopmentBuild() && !outbox.empty();
    note->sceneObject()->SetActive(show);
    if (show) note->text = fmt::format("Development build: the e-mail with your code is in {}", outbox);
}

// Login.

void Screen_AccountLogin::HandleFormSubmission() {
    SetInteractable(button, false);
    // A successful password reset turns this notice on; the next login attempt takes it away.
    if (passResetNotification && passResetNotification->activeSelf()) passResetNotification->SetActive(false);
    // Done before the request, so a failed login also ends with the old values cleared.
    AccountManager::Instance()->ClearValues();
    // Copies are taken now, so the reply stores the address and password that were sent even if
    // the fields are edited meanwhile.
    const std::string email = FieldText(FORM_ENTRY_EMAIL);
    const std::string password = FieldText(FORM_ENTRY_PASSWORD);
    engine::Ref<Screen_AccountLogin> self(this);
    TidewanderServer::UserLogin(email, password,
                                [self, email, password](const platform::HttpResponsePtr& response, bool success,
                                                        const std::string& userName, const std::string& token, int) {
                                    if (!self) return;
                                    SetInteractable(self->button, true);
                                    if (!success) return self->HandleErrorCode(response);
                                    // Reached only after the server accepted the login, so a
                                    // mistyped password does not replace the remembered one.
                                    RememberPassword(password);
                                    AccountManager* account = AccountManager::Instance();
                                    // The third value is the login token here; registration puts
                                    // the password in the same place.
                                    account->SetAccountDetails(userName, email, token);
                                    account->SetIsLoggedIn(true);
                                    self->ObtainUserInfo(true);
                                });
}

void Screen_AccountLogin::CreateFreeAccount() {
    ClearForm();
    MoveTo(ScreenID::newAccount);
}

void Screen_AccountLogin::ForgotPassword() {
    ClearForm();
    MoveTo(ScreenID::forgotPassword);
}

// Unlike the two moves above, this one leaves the typed values in the form.
void Screen_AccountLogin::SkipToAuthorisationCode() { MoveTo(ScreenID::activationCode); }

// Create account.

std::chrono::year_month_day Screen_AccountCreate::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2 and becomes
    // 2024 and 3.
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

void Screen_AccountCreate::OnCreate() {
    // Replaces whatever name the scene gave this object with the one the platform layer defines
    // for the date picker.
    sceneObject()->SetName(platform::kDatePickerObjectName);
    Screen_AccountBase::OnCreate();
    if (dateErrorBorder) dateErrorBorder->SetActive(false);
    // The statics follow the screen created last. The date copied here is only a starting value:
    // datePicked_ stays false until a date is really chosen.
    accountCreateAndroid = this;
    selectedDateAndroid = selectedDate;
    javaClass = std::make_unique<platform::JavaObject>(platform::kCalendarJavaClass);
    javaClass->Call("SetInitialDates");
}

void Screen_AccountCreate::OnEnable() {
    Screen_AccountBase::OnEnable();
    if (calendarButton) calendarButton->onClick.Register(true, this, &Screen_AccountCreate::SelectDate);
    // The cast picks the SubmitEntry without parameters, since the base class's overload is
    // visible under the same name.
    if (createAccountButton)
        createAccountButton->onClick.Register(true, this, static_cast<void (Screen_AccountCreate::*)()>(&Screen_AccountCreate::SubmitEntry));
}

void Screen_AccountCreate::OnDisable() {
    if (calendarButton) calendarButton->onClick.Register(false, this, &Screen_AccountCreate::SelectDate);
    if (createAccountButton)
        createAccountButton->onClick.Register(false, this, static_cast<void (Screen_AccountCreate::*)()>(&Screen_AccountCreate::SubmitEntry));
}

void Screen_AccountCreate::SelectDate() {
    // Only opens the calendar; the chosen date comes back later through ReceivePlatformMessage.
    if (javaClass) javaClass->Call("ShowCalendar");
}

void Screen_AccountCreate::SetDay(std::string_view day) { SetLabel(dayTextField, day); }
void Screen_AccountCreate::SetMonth(std::string_view month) { SetLabel(monthTextField, month); }
void Screen_AccountCreate::SetYear(std::string_view year) { SetLabel(yearTextField, year); }

// Builds the date from the three labels, so the day, month and year messages must have arrived
// before this one. A rejected date leaves the earlier selection in force.
void Screen_AccountCreate::SetAndroidDateValue() {
    const int year = ReadNumber(yearTextField), month = ReadNumber(monthTextField), day = ReadNumber(dayTextField);
    // The calendar types hold only small ranges: anything outside them is no date at all.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Catches days that pass the range check but do not exist, such as 31 April or 29 February
    // 2023.
    if (!date.ok()) return;
    selectedDate = date;
    selectedDateAndroid = date;
    datePicked_ = true;
}

// The opposite direction of SetAndroidDateValue: the date is given and the labels follow from it,
// without padding, so 7 March 2010 shows as "2010", "3" and "7". The date is taken as it comes,
// with no ok() test.
void Screen_AccountCreate::SetDateLabels(std::chrono::year_month_day dateTime) {
    selectedDate = dateTime;
    datePicked_ = true;
    SetLabel(yearTextField, std::to_string(static_cast<int>(dateTime.year())));
    SetLabel(monthTextField, std::to_string(static_cast<unsigned>(dateTime.month())));
    SetLabel(dayTextField, std::to_string(static_cast<unsigned>(dateTime.day())));
}

// Returns true when the method name is one of the four known here, even if the date it led to was
// rejected. The value is ignored for SetAndroidDateValue, which reads the labels instead.
bool Screen_AccountCreate::ReceivePlatformMessage(std::string_view method, std::string_view value) {
    if (method == "SetDay") SetDay(value);
    else if (method == "SetMonth") SetMonth(value);
    else if (method == "SetYear") SetYear(value);
    else if (method == "SetAndroidDateValue") SetAndroidDateValue();
    else return false;
    return true;
}

void Screen_AccountCreate::SubmitEntry() {
    // Removes the notification of the previous attempt before the checks can raise a new one.
    SetShowDisplayNotification(false);
    if (!ComparePasswords()) return;
    if (!ReviewInputValues()) return;
    if (!CheckDates()) return;
    Screen_AccountBase::SubmitEntry(true);
}

bool Screen_AccountCreate::ComparePasswords() {
    // Two empty fields count as equal here; the minimum length is a matter for the field checks
    // that follow.
    if (FieldText(FORM_ENTRY_PASSWORD) == FieldText(FORM_ENTRY_PASSWORD_CONFIRM)) return true;
    ShowNotificationMessage(kPasswordsDoNotMatch);
    for (int index : {FORM_ENTRY_PASSWORD, FORM_ENTRY_PASSWORD_CONFIRM}) {
        if (Input_Validator* field = Field(index)) {
            field->ShowErrorBorder();
            // Both fields keep their red border but not their own message, because the shared
            // notification already explains the mismatch.
            field->HideErrorMessage();
        }
    }
    return false;
}

bool Screen_AccountCreate::CheckDates() {
    const char* problem = nullptr;
    // This test comes first because selectedDate starts as today: an untouched form would
    // otherwise be told that its date is not in the past. Yesterday is the latest date that
    // passes.
    if (!datePicked_)
        problem = kNoDate;
    else if (selectedDate >= Today())
        problem = kDateNotInPast;
    if (problem) ShowNotificationMessage(problem);
    // Also switches the border off again once the date is accepted.
    if (dateErrorBorder) dateErrorBorder->SetActive(problem != nullptr);
    return problem == nullptr;
}

std::string Screen_AccountCreate::BirthDate(std::chrono::year_month_day date) {
    // The width of 2 is a minimum, so a four-digit year keeps all its digits: 7 March 2010 gives
    // "20100307".
    return fmt::format("{:02}{:02}{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

void Screen_AccountCreate::HandleFormSubmission() {
    SetInteractable(createAccountButton, false);
    const std::string name = FieldText(FORM_ENTRY_NAME);
    const std::string email = FieldText(FORM_ENTRY_EMAIL);
    const std::string password = FieldText(FORM_ENTRY_PASSWORD);
    engine::Ref<Screen_AccountCreate> self(this);
    TidewanderServer::UserRegister(
        name, email, password, BirthDate(selectedDate),
        [self, name, email, password](const platform::HttpResponsePtr& response, bool success, const ServerData&, int) {
            if (!self) return;
            SetInteractable(self->createAccountButton, true);
            AccountManager* account = AccountManager::Instance();
            // Runs for a refused registration too, and before SetAccountDetails, which would
            // otherwise be wiped at once.
            account->ClearValues();
            if (!success) return self->HandleErrorCode(response);
            // The account key holds the password until the account is activated.
            account->SetAccountDetails(name, email, password);
            // LoginUser on the activation screen reads this password back after the code is
            // confirmed.
            RememberPassword(password);
            self->MoveTo(ScreenID::activationCode);
        });
}

void Screen_AccountCreate::SkipToAuthorisationCode() { MoveTo(ScreenID::activationCode); }

// Activation.

void Screen_AccountActivationCode::OnEnable() {
    Screen_AccountBase::OnEnable();
    // Offers the address stored at registration; the user can still change it before sending the
    // code.
    if (emailField) emailField->SetText(AccountManager::Instance()->EmailAccount());
    ShowDevelopmentCodeNote(developmentCodeNote);
}

void Screen_AccountActivationCode::HandleFormSubmission() {
    SetInteractable(button, false);
    AccountManager* account = AccountManager::Instance();
    // An edited address is stored before the request, because both the confirmation and the later
    // LoginUser take it from AccountManager.
    if (emailField && emailField->text() != account->EmailAccount()) account->SetEmailAccount(emailField->text());
    engine::Ref<Screen_AccountActivationCode> self(this);
    TidewanderServer::UserRegisterConfirm(
        account->EmailAccount(), FieldText(FORM_ENTRY_AUTH_CODE),
        [self](const platform::HttpResponsePtr& response, bool success, const ServerData& data, int) {
            if (!self) return;
            SetInteractable(self->button, true);
            if (!success) return self->HandleErrorCode(response);
            // The key returned by the server takes the place of the password that registration
            // kept there.
            AccountManager::Instance()->SetAuthKey(TextOf(data));
            self->MoveTo(ScreenID::accountActivated);
            // The login starts after the move, so its result arrives when the activated screen has
            // already been requested.
            self->LoginUser();
        });
}

void Screen_AccountActivationCode::LoginUser() {
    const std::string email = AccountManager::Instance()->EmailAccount();
    engine::Ref<Screen_AccountActivationCode> self(this);
    // Relies on the password from the latest registration or successful login on the forms above.
    TidewanderServer::UserLogin(email, RememberedPassword(),
                                [self, email](const platform::HttpResponsePtr& response, bool success,
                                              const std::string& userName, const std::string& token, int) {
                                    if (!self) return;
                                    if (!success) return self->HandleErrorCode(response);
                                    AccountManager* account = AccountManager::Instance();
                                    account->SetAccountDetails(userName, email, token);
                                    account->SetIsLoggedIn(true);
                                    self->ObtainUserInfo(false);
                                });
}

void Screen_AccountActivated::StartExperience() { MoveTo(ScreenID::displayMode); }

// Forgot password.

void Screen_AccountForgotPassword::HandleFormSubmission() {
    SetInteractable(button, false);
    const std::string email = FieldText(FORM_ENTRY_EMAIL);
    engine::Ref<Screen_AccountForgotPassword> self(this);
    TidewanderServer::ForgotPassword(
        email, [self, email](const platform::HttpResponsePtr& response, bool success, const ServerData&, int) {
            if (!self) return;
            SetInteractable(self->button, true);
            if (!success) return self->HandleErrorCode(response);
            // The reset form has no address field, so it depends on this value; it is stored only
            // once the server has accepted the request.
            AccountManager::Instance()->SetEmailAccount(email);
            self->MoveTo(ScreenID::resetPassword);
        });
}

// Password reset.

void Screen_AccountPasswordReset::SubmitEntry() {
    // Compared before the base class submits, so a mismatch sends nothing and marks the form as
    // invalid.
    if (FieldText(FORM_ENTRY_PASSWORD) != FieldText(FORM_ENTRY_PASSWORD_CONFIRM)) {
        formContainsValidValues = false;
        ShowNotificationMessage(kPasswordsDoNotMatch);
        return;
    }
    Screen_AccountBase::SubmitEntry(true);
}

void Screen_AccountPasswordReset::HandleFormSubmission() {
    SetInteractable(button, false);
    engine::Ref<Screen_AccountPasswordReset> self(this);
    TidewanderServer::ResetPassword(
        AccountManager::Instance()->EmailAccount(), FieldText(FORM_ENTRY_CODE), FieldText(FORM_ENTRY_PASSWORD),
        [self](const platform::HttpResponsePtr& response, bool success, const ServerData&, int) {
            if (!self) return;
            SetInteractable(self->button, true);
            if (!success) return self->HandleErrorCode(response);
            self->MoveTo(ScreenID::loginPage);
            // From here on only the login page's success notice is at stake: a missing controller,
            // screen, component or notice object just leaves it out, and the reset itself still
            // stands.
            if (!self->menuUIController) return;
            if (engine::SceneObject* login = self->menuUIController->GetScreen(ScreenID::loginPage))
                if (auto* screen = login->GetComponent<Screen_AccountLogin>())
                    if (screen->passResetNotification) screen->passResetNotification->SetActive(true);
        });
}

}  // namespace app
