// The account forms against the stand-in server: registration to display mode, login
// failures, password checks, birth dates, the e-mail rule, the resend-code timers, password
// reset and sign-out; Tab and Return from the input script.
#include "app/screens/AccountScreens.h"
#include "app/screens/EmailValidation.h"
#include "app/screens/OnboardingScreens.h"
#include "app/screens/ResendCode.h"
#include "app/screens/Screen_AccountDisplay.h"
#include "tests/app/screens/OnboardingFixture.h"

#include <chrono>

namespace app::test {
namespace {

using namespace std::chrono;

// The password shared by the server accounts and the typed forms, so both sides agree. The
// mismatch test types the same text with a capital C, so changing this constant means changing
// that literal too, or the two no longer differ by case alone.
constexpr const char* kPassword = "correct-horse-9";

// Returns what the user can see: a missing line, a hidden line and a shown line with no text all
// read as "". Text left in a hidden line does not count, so comparing with "" means that no
// message is on screen.
std::string Notification(const Screen_AccountBase* screen) {
    const auto& line = screen->displayNotification;
    return line && line->sceneObject()->activeSelf() ? line->text : "";
}

// Message and border are read apart because a field can have one without the other: mismatched
// passwords turn on both borders while the password field's own message stays hidden.
bool ErrorShown(const Input_Validator* field) { return field->errorMessage->sceneObject()->activeSelf(); }
bool BorderShown(const Input_Validator* field) { return field->errorBorder->activeSelf(); }

class AccountForms : public OnboardingTest {
protected:
    // The returned pointer belongs to the screens of the running engine. After RestartApp the form
    // must be shown and fetched again, as the birth-date test does in its loop.
    Screen_AccountCreate* ShowCreate() {
        controller_->ToggleScreenVisibility(ScreenID::accountWelcome, ScreenID::newAccount);
        return Screen<Screen_AccountCreate>(ScreenID::newAccount);
    }
    // Sets the four text fields and checks nothing. The birth date is not among them, so a form
    // that should be accepted also needs PickDate or the picker panel.
    void FillCreate(Screen_AccountCreate* create, const std::string& name, const std::string& email,
                    const std::string& password, const std::string& confirm) {
        create->inputFields[Screen_AccountCreate::FORM_ENTRY_NAME]->SetInputText(name);
        create->inputFields[Screen_AccountCreate::FORM_ENTRY_EMAIL]->SetInputText(email);
        create->inputFields[Screen_AccountCreate::FORM_ENTRY_PASSWORD]->SetInputText(password);
        create->inputFields[Screen_AccountCreate::FORM_ENTRY_PASSWORD_CONFIRM]->SetInputText(confirm);
    }
    // Picks a date as the phone's dialog answers: three texts, then the date they make.
    static void PickDate(const std::string& day, const std::string& month, const std::string& year) {
        // The first three messages deliver texts and the last one makes the date of them, so it
        // has to come last. The assertion checks that something received the first message; on
        // failure it leaves PickDate only, and the calling test carries on.
        ASSERT_TRUE(platform::SendPlatformMessage(platform::kDatePickerObjectName, "SetDay", day));
        platform::SendPlatformMessage(platform::kDatePickerObjectName, "SetMonth", month);
        platform::SendPlatformMessage(platform::kDatePickerObjectName, "SetYear", year);
        platform::SendPlatformMessage(platform::kDatePickerObjectName, "SetAndroidDateValue", "");
    }
    // The casts give plain numbers without leading zeros, so 5 March 2010 is sent as "5", "3" and
    // "2010".
    static void PickDate(year_month_day date) {
        PickDate(std::to_string(static_cast<unsigned>(date.day())), std::to_string(static_cast<unsigned>(date.month())),
                 std::to_string(static_cast<int>(date.year())));
    }
    Screen_AccountLogin* ShowLogin() {
        controller_->ToggleScreenVisibility(ScreenID::accountWelcome, ScreenID::loginPage);
        return Screen<Screen_AccountLogin>(ScreenID::loginPage);
    }
    // Looks the panel up on each call, because it exists only while a date is being picked. A
    // closed panel and an unknown button name both give nullptr, which the test asserts on before
    // it invokes anything.
    static engine::Button* PanelButton(const std::string& name) {
        engine::SceneObject* panel = engine::SceneObject::Find("DesktopDatePicker");
        if (!panel) return nullptr;
        engine::Transform* button = panel->transform().Find("DateBox/" + name);
        return button ? button->sceneObject()->GetComponent<engine::Button>() : nullptr;
    }
};

// Walks the whole path through the real forms, with the code taken from the server's outbox as a
// user would take it from the mail.
TEST_F(AccountForms, RegisterActivateAndTheAutomaticLoginEndOnDisplayMode) {
    Screen_AccountCreate* create = ShowCreate();
    FillCreate(create, "Ann Diver", "ann@example.org", kPassword, kPassword);
    // The desktop's picker panel: one year back from today, then OK.
    create->SelectDate();
    ASSERT_NE(PanelButton("YearDown"), nullptr);
    // The panel's buttons come as plain pointers from a lookup, so their events are invoked
    // directly. One YearDown is enough to make a valid date, since today itself would be refused.
    PanelButton("YearDown")->onClick.Invoke();
    PanelButton("OK")->onClick.Invoke();
    // The panel is looked for again only after a frame has run, which gives its removal time to
    // take effect.
    Step();
    EXPECT_EQ(engine::SceneObject::Find("DesktopDatePicker"), nullptr);
    const year_month_day today = Screen_AccountCreate::Today();
    // The year text shows that the panel opened on today's date: with today in 2024, one step down
    // reads "2023".
    EXPECT_EQ(create->yearTextField->text, std::to_string(static_cast<int>(today.year()) - 1));

    Click(create->createAccountButton);
    // This has to be checked before AwaitAnswers, because the answer makes the button usable
    // again.
    EXPECT_FALSE(create->createAccountButton->interactable()) << "one request at a time";
    AwaitAnswers();
    EXPECT_TRUE(create->createAccountButton->interactable());
    // The streamed notification puts the form's own error text into the failure output, which
    // tells a refused registration from a screen that did not change.
    ASSERT_TRUE(Active(ScreenID::activationCode)) << Notification(create);
    EXPECT_FALSE(Active(ScreenID::newAccount));
    // The password outlives the form because the login after activation runs without anyone typing
    // it again.
    EXPECT_EQ(Screen_AccountBase::RememberedPassword(), kPassword);

    auto* activation = Screen<Screen_AccountActivationCode>(ScreenID::activationCode);
    EXPECT_EQ(activation->emailField->text(), "ann@example.org");
    // A precondition for the next two checks, which expect the note that names the outbox folder
    // to be visible.
    ASSERT_TRUE(engine::Application::isDevelopmentBuild());
    EXPECT_TRUE(activation->developmentCodeNote->sceneObject()->activeSelf());
    EXPECT_NE(activation->developmentCodeNote->text.find(server_.OutboxFolder().string()), std::string::npos);
    // The code can be read here because the registration has already been answered and its mail
    // lies in the outbox.
    activation->inputFields[Screen_AccountActivationCode::FORM_ENTRY_AUTH_CODE]->SetInputText(LatestCode());
    Click(activation->button);
    AwaitAnswers();
    ASSERT_TRUE(Active(ScreenID::accountActivated)) << Notification(activation);
    AwaitChain(2);  // the automatic login, then the user record
    EXPECT_TRUE(account_->IsLoggedIn());
    EXPECT_EQ(account_->Username(), "Ann Diver");
    EXPECT_EQ(account_->EmailAccount(), "ann@example.org");
    // The stored key must be something other than the password and must not be empty: the account
    // keeps what the server handed out.
    EXPECT_NE(account_->AuthKey(), kPassword);
    EXPECT_FALSE(account_->AuthKey().empty());

    Screen<Screen_AccountActivated>(ScreenID::accountActivated)->StartExperience();
    EXPECT_TRUE(Active(ScreenID::displayMode));
    EXPECT_EQ(Screen<Screen_DisplayMode>(ScreenID::displayMode)->accountIcon->labelAccountName->text, "Hi Ann Diver");
}

// Both cases type the same wrong password, so the server being up or down is all that differs.
// Each must leave the form usable for another try.
TEST_F(AccountForms, LoginFailuresShowTheirMessageAndKeepTheTypedValues) {
    CreateServerAccount("Ann Diver", "ann@example.org", kPassword);
    struct Case {
        const char* what;
        bool serverUp;
        const char* message;
    };
    const Case cases[] = {
        {"wrong password", true, "Invalid credentials. Please check entries and try again."},
        {"no answer", false, "Connection timed out. Please try again in a few seconds."},
    };
    Screen_AccountLogin* login = ShowLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case, because the address stays in force until it is set again. The closed
        // base makes the request fail without any answer from a server.
        TidewanderServer::CreateServerURLs(c.serverUp ? server_.BaseUrl() : ClosedServerBase());
        login->inputFields[Screen_AccountLogin::FORM_ENTRY_EMAIL]->SetInputText("ann@example.org");
        login->inputFields[Screen_AccountLogin::FORM_ENTRY_PASSWORD]->SetInputText("not-the-password");
        Click(login->button);
        AwaitAnswers();
        EXPECT_EQ(Notification(login), c.message);
        // The button is usable again after a failure as well as after a success; otherwise one
        // wrong password would lock the form.
        EXPECT_TRUE(login->button->interactable());
        EXPECT_TRUE(Active(ScreenID::loginPage));
        EXPECT_EQ(login->inputFields[Screen_AccountLogin::FORM_ENTRY_EMAIL]->GetInputText(), "ann@example.org");
        EXPECT_FALSE(account_->IsLoggedIn());
    }
}

TEST_F(AccountForms, LoginWithTheRightPasswordRemembersItAndEndsOnDisplayMode) {
    CreateServerAccount("Ann Diver", "ann@example.org", kPassword);
    Screen_AccountLogin* login = ShowLogin();
    login->inputFields[Screen_AccountLogin::FORM_ENTRY_EMAIL]->SetInputText("ann@example.org");
    login->inputFields[Screen_AccountLogin::FORM_ENTRY_PASSWORD]->SetInputText(kPassword);
    Click(login->button);
    // Two links: the login's answer sends the request for the user record, and the display mode is
    // expected only once that has arrived too.
    AwaitChain(2);
    EXPECT_TRUE(Active(ScreenID::displayMode));
    EXPECT_FALSE(Active(ScreenID::loginPage));
    EXPECT_TRUE(account_->IsLoggedIn());
    EXPECT_EQ(account_->Username(), "Ann Diver");
    EXPECT_EQ(Screen_AccountBase::RememberedPassword(), kPassword);
}

// The match check runs first and ends the submission, on the registration form and on the reset
// form alike.
TEST_F(AccountForms, MismatchedPasswordsShowOnlyTheMismatch) {
    Screen_AccountCreate* create = ShowCreate();
    // The empty name and the bad address are deliberate. Both would show errors if they were
    // checked, so their silence below proves that the mismatch stopped the form first. The two
    // passwords differ only in the case of the first letter.
    FillCreate(create, "", "not-an-address", kPassword, "Correct-horse-9");
    create->SubmitEntry();
    EXPECT_EQ(Notification(create), kPasswordsDoNotMatch);
    auto* password = create->inputFields[Screen_AccountCreate::FORM_ENTRY_PASSWORD].get();
    auto* confirm = create->inputFields[Screen_AccountCreate::FORM_ENTRY_PASSWORD_CONFIRM].get();
    EXPECT_TRUE(BorderShown(password));
    EXPECT_TRUE(BorderShown(confirm));
    EXPECT_FALSE(ErrorShown(password));
    EXPECT_FALSE(ErrorShown(create->inputFields[Screen_AccountCreate::FORM_ENTRY_NAME].get()))
        << "the other fields wait until the passwords match";
    EXPECT_FALSE(ErrorShown(create->inputFields[Screen_AccountCreate::FORM_ENTRY_EMAIL].get()));

    auto* reset = Screen<Screen_AccountPasswordReset>(ScreenID::resetPassword);
    controller_->ToggleScreenVisibility(ScreenID::newAccount, ScreenID::resetPassword);
    // The last letter differs only in case here, so the comparison has to be exact over the whole
    // length and not just at the start.
    reset->inputFields[Screen_AccountPasswordReset::FORM_ENTRY_PASSWORD]->SetInputText("abcdefgh");
    reset->inputFields[Screen_AccountPasswordReset::FORM_ENTRY_PASSWORD_CONFIRM]->SetInputText("abcdefgH");
    reset->SubmitEntry();
    EXPECT_EQ(Notification(reset), kPasswordsDoNotMatch);
    EXPECT_FALSE(reset->formContainsValidValues);
}

TEST_F(AccountForms, BirthDateMustBePickedAndInThePast) {
    const year_month_day today = Screen_AccountCreate::Today();
    // The step goes through sys_days because a calendar date has no day arithmetic of its own. It
    // carries over month and year ends: the day before 1 March comes out as 28 or 29 February.
    const year_month_day yesterday{sys_days(today) - days(1)};
    const year_month_day tomorrow{sys_days(today) + days(1)};
    struct Case {
        const char* what;
        // Empty means that PickDate is not called at all, which is a different state from picking
        // a date that is refused.
        std::optional<year_month_day> picked;
        const char* message;  // "" when accepted
    };
    // Today is the first refused date and yesterday the last accepted one, so the two sides of the
    // limit are both tested. The space at the end of the future-date message belongs to the
    // expected text.
    const Case cases[] = {
        {"none picked", std::nullopt, "Please enter a date"},
        {"today", today, "The date can't be set today or in the future "},
        {"tomorrow", tomorrow, "The date can't be set today or in the future "},
        {"yesterday", yesterday, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A date picked in one case would still be set in the next, so each case starts with new
        // screens. That is why the form is fetched inside the loop.
        RestartApp();
        Screen_AccountCreate* create = ShowCreate();
        FillCreate(create, "Ann Diver", "ann@example.org", kPassword, kPassword);
        if (c.picked) PickDate(*c.picked);
        create->SubmitEntry();
        EXPECT_EQ(Notification(create), c.message);
        // A non-empty message stands for a refusal. Then the date's border is on and the button
        // stays usable; with "" the border is off and the button is disabled because the request
        // is on its way.
        EXPECT_EQ(create->dateErrorBorder->activeSelf(), *c.message != '\0');
        EXPECT_EQ(create->createAccountButton->interactable(), *c.message != '\0')
            << "an accepted date sends the form";
        // Lets the accepted form's registration be answered before the engine goes away.
        AwaitAnswers();
    }
}

TEST_F(AccountForms, PickerAnswersThatMakeNoDateLeaveTheDateUnpicked) {
    Screen_AccountCreate* create = ShowCreate();
    // All five sets run on the same form, so none of them may leave a date behind that a later one
    // could pass with.
    const std::array<std::array<const char*, 3>, 5> answers{{
        {"31", "2", "2010"},             // no 31 February
        {"x", "3", "2010"},              // a label that is no number reads 0
        {"5", "13", "2010"},
        {"5", "3", "99999999999999"},    // beyond any integer
        {"-1", "3", "2010"},
    }};
    for (const auto& [day, month, year] : answers) {
        SCOPED_TRACE(std::string(day) + "/" + month + "/" + year);
        PickDate(day, month, year);
        EXPECT_EQ(create->dayTextField->text, day) << "each answer is shown as it comes";
        // CheckDates is called directly, so the date is judged without the other fields and no
        // request is sent.
        EXPECT_FALSE(create->CheckDates());
        EXPECT_EQ(Notification(create), "Please enter a date");
    }
}

// Month and day are padded to two digits: 5 March 2010 becomes 2010, 03, 05. December 31 needs no
// padding and shows that none is added.
TEST_F(AccountForms, BirthDateIsSentYearFirstInEightDigits) {
    EXPECT_EQ(Screen_AccountCreate::BirthDate(year_month_day{year(2010), month(3), day(5)}), "20100305");
    EXPECT_EQ(Screen_AccountCreate::BirthDate(year_month_day{year(1999), month(12), day(31)}), "19991231");
}

TEST_F(AccountForms, FailedRegistrationClearsTheStoredAccount) {
    CreateServerAccount("Ann Diver", "ann@example.org", kPassword);
    // Old details are planted first, so that the empty name and key at the end prove a clearing
    // and not just an account that was never filled.
    account_->SetAccountDetails("Old", "old@example.org", "old-key");
    Screen_AccountCreate* create = ShowCreate();
    FillCreate(create, "Ann Again", "ann@example.org", kPassword, kPassword);
    PickDate("5", "3", "2010");
    create->SubmitEntry();
    AwaitAnswers();
    EXPECT_TRUE(Active(ScreenID::newAccount));
    EXPECT_FALSE(Notification(create).empty()) << "the server refuses a taken address";
    EXPECT_EQ(account_->Username(), "");
    EXPECT_EQ(account_->AuthKey(), "");
}

// Needs no engine, as the rule is a plain function on text. It looks for exactly one at sign and a
// dot after it that is not the last character. In "ann.smith@org" the dot is at index 3 and the at
// sign at index 9, so no dot follows and the address fails.
TEST(EmailRule, OneAtSignAndADotWithSomethingAfterIt) {
    struct Case {
        const char* email;
        bool valid;
    };
    const Case cases[] = {
        {"ann@example.org", true},
        {"@example.org", true},        // nothing before the at sign
        {"ann@.org", true},            // nothing between the at sign and the first dot
        {"ann@example..org", true},    // two dots in a row
        {"ann@a.b.c", true},
        {"ann@exampleorg", false},     // no dot after the at sign
        {"ann.smith@org", false},      // the dot is before the at sign
        {"ann@example.", false},       // ends in a dot
        {"ann@@example.org", false},
        {"ann@ex@ample.org", false},
        {"ann.example.org", false},
        {"", false},
        {"\xff\xfe@\xc3.\x80", true},  // bytes are not checked
    };
    for (const Case& c : cases) EXPECT_EQ(EmailValidation::ValidateEmail(c.email), c.valid) << c.email;
}

TEST_F(AccountForms, FieldRulesCountCharacters) {
    auto* field = engine::SceneObject::Create("Field")->AddComponent<engine::InputField>();
    // The validator sits on the same object as its input field and is handed that field while it
    // is being configured.
    auto* validator = field->sceneObject()->AddConfigured<Input_Validator>([&](Input_Validator& v) { v.inputField = field; });
    struct Case {
        fieldEntryType type;
        int minimum, maximum;
        const char* text;
        bool valid;
    };
    // In the minMaxEntry rows the minimum is 8 and the maximum 4, and the accepted lengths run
    // from 4 to 8: "abc" fails below and "abcdefghi" above. For standard and password entries the
    // minimum is the lower limit and a maximum of 0 sets no upper one. The confirm entry accepts
    // "" despite its minimum of 8, and the e-mail entry applies the address rule.
    const Case cases[] = {
        {fieldEntryType::minMaxEntry, 8, 4, "abc", false},
        {fieldEntryType::minMaxEntry, 8, 4, "abcd", true},
        {fieldEntryType::minMaxEntry, 8, 4, "abcdefgh", true},
        {fieldEntryType::minMaxEntry, 8, 4, "abcdefghi", false},
        {fieldEntryType::minMaxEntry, 8, 4, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", true},  // four characters, eight bytes
        {fieldEntryType::standardEntry, 2, 0, "a", false},
        {fieldEntryType::standardEntry, 2, 0, "ab", true},
        {fieldEntryType::passwordEntry, 8, 0, "1234567", false},
        {fieldEntryType::passwordEntry, 8, 0, "12345678", true},
        {fieldEntryType::confirmPassEntry, 8, 0, "", true},
        {fieldEntryType::emailEntry, 0, 0, "ann@example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One validator serves every row, so all three settings are written each time and nothing
        // carries over from the row before.
        validator->validationType = c.type;
        validator->minimumEntryLength = c.minimum;
        validator->maximumEntryLength = c.maximum;
        validator->SetInputText(c.text);
        EXPECT_EQ(validator->CheckValidInput(), c.valid);
    }
}

TEST_F(AccountForms, ResendCodeRevealsCountsDownAndRestartsOnTheEngineClock) {
    // Registered and waiting for its code.
    ASSERT_TRUE(Await([](ServerCallback d) {
                    TidewanderServer::UserRegister("Ann Diver", "ann@example.org", kPassword, "19990101", std::move(d));
                }).success);
    // Nothing in this test types an address, so the stored one is what the resend request uses. It
    // has to be in place before the screen is shown.
    account_->SetEmailAccount("ann@example.org");
    controller_->ToggleScreenVisibility(ScreenID::activationCode, true);
    auto* resend = engine::SceneObject::Find("ResendCode")->GetComponent<ResendCode>();
    EXPECT_FALSE(resend->button->interactable());
    EXPECT_FLOAT_EQ(resend->canvasGroup->alpha(), 0.f);
    EXPECT_FALSE(resend->countdownLabel->sceneObject()->activeSelf());

    // The control is revealed 10 s after the screen opens: still invisible at 9.9 s, fully visible
    // at 10.4 s with the count at its start.
    Advance(9.9f);
    EXPECT_FLOAT_EQ(resend->canvasGroup->alpha(), 0.f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(resend->canvasGroup->alpha(), 1.f);
    EXPECT_TRUE(resend->countdownLabel->sceneObject()->activeSelf());
    EXPECT_EQ(resend->countdownLabel->text, "60");
    // About 20.4 s into the count some 39.6 s remain, and the label reads 40. The next 41 s bring
    // it to about 61.4 s, past the end of the 60 s count, where the button opens up.
    Advance(20.f);
    EXPECT_EQ(resend->countdownLabel->text, "40");
    EXPECT_FALSE(resend->button->interactable());
    Advance(41.f);
    EXPECT_EQ(resend->countdownLabel->text, ResendCode::kResendCode);
    EXPECT_TRUE(resend->button->interactable());

    // Counts the files in the outbox with a new iterator on each call, since a directory iterator
    // is used up by one pass.
    const auto mails = [this] {
        auto entries = std::filesystem::directory_iterator(server_.OutboxFolder());
        return std::distance(begin(entries), end(entries));
    };
    // The registration has already put its own mail there, so the test compares with this count
    // and not with zero.
    const auto mailsBefore = mails();
    Click(resend->button);
    // The label changes on the click itself, before any answer is in.
    EXPECT_EQ(resend->countdownLabel->text, ResendCode::kNewCodeRequested);
    EXPECT_FALSE(resend->button->interactable());
    AwaitAnswers();
    EXPECT_EQ(mails(), mailsBefore + 1);
    EXPECT_EQ(resend->countdownLabel->text, ResendCode::kNewCodeRequested) << "a successful answer changes nothing";
    Advance(29.f);
    EXPECT_EQ(resend->countdownLabel->text, ResendCode::kNewCodeRequested);
    // 29 s and 1.1 s make 30.1 s since the request, just past the 30 s pause.
    Advance(1.1f);
    EXPECT_EQ(resend->countdownLabel->text, "60") << "counting down again, 30 s after the request";
}

TEST_F(AccountForms, ResendCodeTimersIgnoreTheTimeScaleAndStopWhenHidden) {
    // A scale of 0 freezes scaled time, so a timer that used it would never reveal the control.
    engine::Time::SetTimeScale(0.f);
    controller_->ToggleScreenVisibility(ScreenID::activationCode, true);
    auto* resend = engine::SceneObject::Find("ResendCode")->GetComponent<ResendCode>();
    Advance(10.5f);
    EXPECT_FLOAT_EQ(resend->canvasGroup->alpha(), 1.f) << "real time, whatever the scale";
    controller_->ToggleScreenVisibility(ScreenID::activationCode, false);
    EXPECT_FLOAT_EQ(resend->canvasGroup->alpha(), 0.f);
    // 70 s would be enough to finish the 60 s count, so a label that does not offer a resend shows
    // that hiding the screen stopped the timer.
    Advance(70.f);
    EXPECT_NE(resend->countdownLabel->text, ResendCode::kResendCode);
    // The scale is set through a static call and not on an object of this test, so it is put back
    // before the test ends.
    engine::Time::SetTimeScale(1.f);
}

TEST_F(AccountForms, ResendWithABadAddressSendsNothing) {
    controller_->ToggleScreenVisibility(ScreenID::activationCode, true);
    auto* resend = engine::SceneObject::Find("ResendCode")->GetComponent<ResendCode>();
    // Typed after the screen is shown, so that it replaces whatever the screen filled in.
    resend->emailLabel->SetInputText("not-an-address");
    // 10 s to the reveal and 60 s of counting, with 1 s to spare.
    Advance(71.f);
    ASSERT_TRUE(resend->button->interactable());
    Click(resend->button);
    // A request would have changed the label and disabled the button at once, so an unchanged
    // label and button show that the address check stopped it.
    EXPECT_EQ(resend->countdownLabel->text, ResendCode::kResendCode);
    EXPECT_TRUE(resend->button->interactable());
    EXPECT_TRUE(ErrorShown(resend->emailLabel.get()));
}

TEST_F(AccountForms, ForgottenPasswordIsResetWithTheMailedCode) {
    CreateServerAccount("Ann Diver", "ann@example.org", kPassword);
    Screen_AccountLogin* login = ShowLogin();
    login->ForgotPassword();
    auto* forgot = Screen<Screen_AccountForgotPassword>(ScreenID::forgotPassword);
    ASSERT_TRUE(Active(ScreenID::forgotPassword));
    forgot->inputFields[0]->SetInputText("ann@example.org");
    Click(forgot->button);
    AwaitAnswers();
    ASSERT_TRUE(Active(ScreenID::resetPassword)) << Notification(forgot);
    // The address is stored on the way because the reset form is filled below with a code and two
    // passwords only.
    EXPECT_EQ(account_->EmailAccount(), "ann@example.org");

    auto* reset = Screen<Screen_AccountPasswordReset>(ScreenID::resetPassword);
    // Creating the account also mailed a code. The reset code is the latest one only because the
    // forgotten-password answer has been awaited first.
    reset->inputFields[Screen_AccountPasswordReset::FORM_ENTRY_CODE]->SetInputText(LatestCode());
    reset->inputFields[Screen_AccountPasswordReset::FORM_ENTRY_PASSWORD]->SetInputText("new-horse-10");
    reset->inputFields[Screen_AccountPasswordReset::FORM_ENTRY_PASSWORD_CONFIRM]->SetInputText("new-horse-10");
    Click(reset->button);
    AwaitAnswers();
    ASSERT_TRUE(Active(ScreenID::loginPage)) << Notification(reset);
    // Going back to the login reuses the same screen object, so the pointer fetched at the start
    // is still good.
    EXPECT_TRUE(login->passResetNotification->activeSelf());

    login->inputFields[Screen_AccountLogin::FORM_ENTRY_EMAIL]->SetInputText("ann@example.org");
    login->inputFields[Screen_AccountLogin::FORM_ENTRY_PASSWORD]->SetInputText("new-horse-10");
    Click(login->button);
    // Checked before the answer arrives: pressing the button alone takes the notice away.
    EXPECT_FALSE(login->passResetNotification->activeSelf());
    AwaitChain(2);
    EXPECT_TRUE(Active(ScreenID::displayMode));
}

TEST_F(AccountForms, SignOutFromTheBadgeReturnsToWelcome) {
    account_->SetAccountDetails("Ann", "ann@example.org", "key");
    account_->SetIsLoggedIn(true);
    controller_->ReturnToDisplayMenu();
    auto* badge = Screen<Screen_DisplayMode>(ScreenID::displayMode)->accountIcon.get();
    // Opening activates the panel at once, while closing keeps it active until its slide has
    // ended. The slide rests at YstartPos when open and at YPos when closed, and half a second
    // covers it either way.
    badge->ToggleCallOutVisibility();
    EXPECT_TRUE(badge->accountPanel->activeSelf());
    Advance(0.5f);
    EXPECT_FLOAT_EQ(badge->canvasGroup->alpha(), 1.f);
    EXPECT_FLOAT_EQ(badge->rectToMove->anchoredPosition().y, badge->YstartPos);
    badge->ToggleCallOutVisibility();
    EXPECT_TRUE(badge->accountPanel->activeSelf()) << "hidden once the slide is over";
    Advance(0.5f);
    EXPECT_FALSE(badge->accountPanel->activeSelf());
    EXPECT_FLOAT_EQ(badge->rectToMove->anchoredPosition().y, badge->YPos);

    badge->SignOut();
    // Only the background and the welcome screen, the first two flags, remain.
    EXPECT_EQ(ActiveScreens(), "1100000000000000000");
    EXPECT_FALSE(badge->sceneObject()->activeSelf());
    EXPECT_FALSE(account_->IsLoggedIn());
    EXPECT_EQ(account_->Username(), "");
}

TEST_F(AccountForms, TabMovesBetweenFieldsAndReturnSubmits) {
    CreateServerAccount("Ann Diver", "ann@example.org", kPassword);
    Screen_AccountLogin* login = ShowLogin();
    // Script frames are counted from the current one, so each entry lands on a frame of its own:
    // Tab selects the e-mail field, the text arrives one frame later, and the second Tab moves on
    // to the password.
    const auto start = frame();
    script_.Key(start + 1, engine::KeyCode::Tab)
        .Text(start + 2, "ann@example.org")
        .Key(start + 3, engine::KeyCode::Tab)
        .Text(start + 4, kPassword)
        .Key(start + 5, engine::KeyCode::Return);
    // Runs exactly as far as the Return key, so the disabled button can be seen before the login
    // is answered.
    Steps(5);
    EXPECT_EQ(login->inputFields[Screen_AccountLogin::FORM_ENTRY_EMAIL]->GetInputText(), "ann@example.org");
    EXPECT_EQ(login->inputFields[Screen_AccountLogin::FORM_ENTRY_PASSWORD]->GetInputText(), kPassword);
    EXPECT_FALSE(login->button->interactable()) << "Return sent the form";
    AwaitChain(2);
    EXPECT_TRUE(Active(ScreenID::displayMode));
}

}  // namespace
}  // namespace app::test
