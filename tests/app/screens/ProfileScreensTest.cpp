// Profile editing against the stand-in server: the update form's toggles, name and e-mail
// changes, the confirmation of a new address, the re-login with a new password, the
// signed-out screen; and the side panel and its flashing entries.
#include "app/screens/AccountScreens.h"
#include "app/screens/OnboardingScreens.h"
#include "app/screens/ProfileScreens.h"
#include "app/screens/Screen_AccountDisplay.h"
#include "content/ProfileScreens.h"
#include "platform/leaderboard.h"
#include "tests/app/screens/OnboardingFixture.h"

#include <filesystem>

namespace app::test {
namespace {

constexpr const char* kPassword = "correct-horse-9";
constexpr const char* kNewPassword = "new-anchor-42";

// Reads the effective state, so an object inside a hidden parent counts as not shown. An empty
// reference gives false too.
bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeInHierarchy(); }
// Border and message are read apart because mismatched passwords light the border alone, with no
// text.
bool BorderShown(const Input_Validator* field) { return field->errorBorder->activeSelf(); }
bool ErrorShown(const Input_Validator* field) { return field->errorMessage->sceneObject()->activeSelf(); }

// Drives the edit window through its own widgets, then compares the screen on show, the values in
// the account manager and what the server answers to a fresh request. Tests that send nothing can
// use made-up account details; the ones that talk to the server go through SignIn, because the
// server has to know the key.
class ProfileEditing : public OnboardingTest {
protected:
    void SetUp() override {
        OnboardingTest::SetUp();
        window_ = content::BuildProfileEditWindow(nullptr, controller_);
        form_ = window_->updateScreen->GetComponent<UpdateUser>();
        confirmation_ = window_->confirmCodeScreen->GetComponent<UpdateEmailConfirmation>();
        badge_ = Screen<Screen_DisplayMode>(ScreenID::displayMode)->accountIcon.get();
    }

    // An activated account, signed in as the login screen leaves it.
    void SignIn(const std::string& name, const std::string& email) {
        // The login goes straight to the server so that the stored key is one it issued, and the
        // account manager is filled by hand afterwards. The password is remembered too, because
        // the login after an address change takes it from there. An assertion that fails in here
        // ends only this helper, not the calling test.
        CreateServerAccount(name, email, kPassword);
        std::string token;
        TidewanderServer::UserLogin(email, kPassword,
                                    [&](const platform::HttpResponsePtr&, bool success, const std::string&,
                                        const std::string& key, int) {
                                        EXPECT_TRUE(success);
                                        token = key;
                                    });
        AwaitAnswers();
        ASSERT_FALSE(token.empty());
        account_->SetAccountDetails(name, email, token);
        account_->SetIsLoggedIn(true);
        Screen_AccountBase::RememberPassword(kPassword);
    }
    void Open() { window_->sceneObject()->SetActive(true); }
    // Exactly one of the four screens may be active and it must be the given one, so a screen left
    // on beside the right one fails too.
    bool OnlyShown(const engine::Ref<engine::SceneObject>& screen) const {
        int shown = 0;
        for (const auto* s : {&window_->updateScreen, &window_->confirmCodeScreen, &window_->successScreen,
                              &window_->loggedOutScreen})
            shown += (*s)->activeSelf() ? 1 : 0;
        return shown == 1 && screen->activeSelf();
    }
    // Asks the server directly and keeps only the success flag, leaving the app's account values
    // alone. The callback writes to a local by reference, so the answer has to be awaited before
    // returning.
    bool CanLogIn(const std::string& email, const std::string& password) {
        bool ok = false;
        TidewanderServer::UserLogin(email, password,
                                    [&](const platform::HttpResponsePtr&, bool success, const std::string&,
                                        const std::string&, int) { ok = success; });
        AwaitAnswers();
        return ok;
    }
    // The name the server holds for the account the app's key belongs to ("" when refused).
    std::string ServerName() {
        // Doubles as a test of the stored key: a name comes back only if the request made with it
        // succeeds. An answer holding some other type gives a null pointer here and so the empty
        // string.
        Answer answer = Await([](ServerCallback done) { TidewanderServer::GetUserInfo(std::move(done)); });
        const auto* user = std::get_if<UserInfo>(&answer.data);
        return answer.success && user ? user->name : "";
    }
    // The outbox folder need not exist before the first mail, which counts as zero. Tests take a
    // count after SignIn and compare with it later, so mail already in the folder doesn't matter.
    std::size_t MailsSent() const {
        std::size_t n = 0;
        if (std::filesystem::exists(server_.OutboxFolder()))
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(server_.OutboxFolder())) ++n;
        return n;
    }

    UpdateUserManager* window_ = nullptr;
    UpdateUser* form_ = nullptr;
    UpdateEmailConfirmation* confirmation_ = nullptr;
    Screen_AccountDisplay* badge_ = nullptr;
};

TEST_F(ProfileEditing, OpensOnTheFormWithStoredValuesAndSubmitIsInteractiveOnlyWhileAToggleIsOn) {
    // Stored after the window was built, so finding these values in the fields shows that they are
    // not fixed at construction. Nothing is sent in this test, so an invented key will do.
    account_->SetAccountDetails("Ann", "ann@example.org", "key");
    Open();
    EXPECT_TRUE(OnlyShown(window_->updateScreen));
    EXPECT_EQ(form_->updatedName->GetInputText(), "Ann");
    EXPECT_EQ(form_->updatedEmail->GetInputText(), "ann@example.org");
    EXPECT_FALSE(form_->submitButton->IsInteractable());

    struct Case {
        engine::Ref<engine::Toggle> toggle;
        engine::Ref<engine::SceneObject> group;
    };
    // One toggle at a time goes on and off again, so a round starts with all of them off and the
    // submit button is shown to react to that one alone.
    const Case cases[] = {{form_->nameToggle, form_->nameParent},
                          {form_->emailToggle, form_->emailParent},
                          {form_->passwordToggle, form_->passwordParent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group->name());
        EXPECT_FALSE(Shown(c.group));
        c.toggle->SetIsOn(true);
        EXPECT_TRUE(Shown(c.group));
        EXPECT_TRUE(form_->submitButton->IsInteractable());
        c.toggle->SetIsOn(false);
        EXPECT_FALSE(Shown(c.group));
        EXPECT_FALSE(form_->submitButton->IsInteractable());
    }
    // Shown again, the name keeps the stored value; a reopened window starts with every toggle off.
    form_->nameToggle->SetIsOn(true);
    EXPECT_EQ(form_->updatedName->GetInputText(), "Ann");
    // Closed with the name toggle still on; otherwise the checks after reopening would have
    // nothing to reset.
    window_->Close();
    Open();
    EXPECT_FALSE(form_->nameToggle->isOn());
    EXPECT_FALSE(Shown(form_->nameParent));
    EXPECT_FALSE(form_->submitButton->IsInteractable());
}

TEST_F(ProfileEditing, NameAloneSendsTheStoredAddressAndEndsOnSuccess) {
    SignIn("Ann", "ann@example.org");
    const std::size_t mails = MailsSent();
    Open();
    form_->nameToggle->SetIsOn(true);
    form_->updatedName->SetInputText("Annie");
    Click(form_->submitButton);
    // Checked before any answer is processed: the button is off from the click until the chain
    // ends, which keeps a second press from sending the change twice.
    EXPECT_FALSE(form_->submitButton->IsInteractable()) << "while the answer is awaited";
    AwaitChain();
    EXPECT_TRUE(OnlyShown(window_->successScreen));
    EXPECT_TRUE(form_->submitButton->IsInteractable());
    EXPECT_EQ(account_->Username(), "Annie");
    EXPECT_EQ(account_->EmailAccount(), "ann@example.org");
    EXPECT_EQ(badge_->labelAccountName->text, "Hi Annie");
    EXPECT_EQ(ServerName(), "Annie");
    EXPECT_EQ(MailsSent(), mails) << "the stored address was sent: no address change began";
    EXPECT_TRUE(CanLogIn("ann@example.org", kPassword));
}

TEST_F(ProfileEditing, AddressChangedOnlyInLetterCaseAsksForNoCode) {
    SignIn("Ann", "ann@example.org");
    const std::size_t mails = MailsSent();
    Open();
    form_->emailToggle->SetIsOn(true);
    form_->updatedEmail->SetInputText("Ann@Example.ORG");
    Click(form_->submitButton);
    AwaitChain();
    EXPECT_TRUE(OnlyShown(window_->successScreen));
    EXPECT_EQ(MailsSent(), mails);
    EXPECT_EQ(account_->EmailAccount(), "Ann@Example.ORG");
    EXPECT_EQ(badge_->labelEmailAccount->text, "Ann@Example.ORG");
    EXPECT_EQ(ServerName(), "Ann") << "the key still works";
}

// Two changes in two stages. The password takes effect at the submit, while the address waits for
// the code; only then does the window log in, with the new password and the new address.
TEST_F(ProfileEditing, PasswordAndAddressTogetherEndOnTheCodeThenLogInAgainWithTheNewPassword) {
    SignIn("Ann", "ann@example.org");
    const std::string firstKey = account_->AuthKey();
    Open();
    form_->emailToggle->SetIsOn(true);
    form_->passwordToggle->SetIsOn(true);
    form_->updatedEmail->SetInputText("ann@reef.example.org");
    form_->updatedPassword->SetInputText(kNewPassword);
    form_->updatedConfirmPassword->SetInputText(kNewPassword);
    Click(form_->submitButton);
    AwaitChain();
    ASSERT_TRUE(OnlyShown(window_->confirmCodeScreen));
    EXPECT_EQ(confirmation_->emailField->GetInputText(), "ann@reef.example.org");
    EXPECT_EQ(account_->EmailAccount(), "ann@example.org") << "not moved before the code";
    EXPECT_EQ(account_->AuthKey(), firstKey) << "no login before the code";
    // The new password is remembered before the code is entered, because the login that follows
    // the code reads it from here.
    EXPECT_EQ(Screen_AccountBase::RememberedPassword(), kNewPassword);
    EXPECT_FALSE(CanLogIn("ann@example.org", kPassword));

    confirmation_->codeField->SetInputText(LatestCode());
    Click(confirmation_->submitButton);
    AwaitChain(3);  // the code, then the login
    EXPECT_TRUE(OnlyShown(window_->successScreen));
    EXPECT_EQ(account_->EmailAccount(), "ann@reef.example.org");
    EXPECT_TRUE(account_->IsLoggedIn());
    EXPECT_NE(account_->AuthKey(), firstKey);
    EXPECT_EQ(ServerName(), "Ann") << "the new key works";
    EXPECT_EQ(badge_->labelEmailAccount->text, "ann@reef.example.org");
    EXPECT_EQ(confirmation_->codeField->GetInputText(), "");
    EXPECT_TRUE(CanLogIn("ann@reef.example.org", kNewPassword));
}

// With no address change there is no code stage: the form goes from the submit to the login and
// then to success. The key is replaced and the typed password is cleared from its field.
TEST_F(ProfileEditing, PasswordAloneLogsInAgainWithTheNewPassword) {
    SignIn("Ann", "ann@example.org");
    const std::string firstKey = account_->AuthKey();
    Open();
    form_->passwordToggle->SetIsOn(true);
    form_->updatedPassword->SetInputText(kNewPassword);
    form_->updatedConfirmPassword->SetInputText(kNewPassword);
    Click(form_->submitButton);
    AwaitChain(3);  // both changes, then the login
    EXPECT_TRUE(OnlyShown(window_->successScreen));
    EXPECT_NE(account_->AuthKey(), firstKey);
    EXPECT_EQ(ServerName(), "Ann");
    EXPECT_EQ(form_->updatedPassword->GetInputText(), "");
    EXPECT_TRUE(CanLogIn("ann@example.org", kNewPassword));
    EXPECT_FALSE(CanLogIn("ann@example.org", kPassword));
}

TEST_F(ProfileEditing, MismatchedPasswordsShowOnlyBordersAndSendNothing) {
    SignIn("Ann", "ann@example.org");
    Open();
    // A valid name change goes along with the bad passwords. The server still answering Ann
    // afterwards shows that the whole submit is held back, not just the password part.
    form_->nameToggle->SetIsOn(true);
    form_->updatedName->SetInputText("Zed");
    form_->passwordToggle->SetIsOn(true);
    form_->updatedPassword->SetInputText(kNewPassword);
    // One digit off kNewPassword, so the two entries are alike in length and form and the mismatch
    // is the only error.
    form_->updatedConfirmPassword->SetInputText("new-anchor-43");
    Click(form_->submitButton);
    AwaitAnswers();
    EXPECT_TRUE(OnlyShown(window_->updateScreen));
    for (const Input_Validator* field : {form_->updatedPassword.get(), form_->updatedConfirmPassword.get()}) {
        EXPECT_TRUE(BorderShown(field));
        EXPECT_FALSE(ErrorShown(field));
    }
    EXPECT_TRUE(form_->submitButton->IsInteractable());
    EXPECT_EQ(ServerName(), "Ann");
    EXPECT_EQ(account_->Username(), "Ann");
    EXPECT_TRUE(CanLogIn("ann@example.org", kPassword));
}

TEST_F(ProfileEditing, RefusedChangeKeepsTheFormWithItsButtonInteractive) {
    // Bob must exist first: the address typed below is his in other letter case, BOB against bob,
    // and is refused as taken.
    CreateServerAccount("Bob", "bob@example.org", kPassword);
    SignIn("Ann", "ann@example.org");
    Open();
    form_->emailToggle->SetIsOn(true);
    form_->updatedEmail->SetInputText("BOB@example.org");
    Click(form_->submitButton);
    AwaitChain();
    EXPECT_TRUE(OnlyShown(window_->updateScreen));
    EXPECT_TRUE(form_->submitButton->IsInteractable());
    EXPECT_EQ(form_->updatedEmail->GetInputText(), "BOB@example.org");
    EXPECT_EQ(account_->EmailAccount(), "ann@example.org");
}

TEST_F(ProfileEditing, FailedLoginAfterTheCodeKeepsTheNewAddressAndItsKey) {
    SignIn("Ann", "ann@example.org");
    Open();
    form_->emailToggle->SetIsOn(true);
    form_->updatedEmail->SetInputText("ann@reef.example.org");
    Click(form_->submitButton);
    AwaitChain();
    ASSERT_TRUE(OnlyShown(window_->confirmCodeScreen));
    // Makes the login fail and nothing else: the code is still right, but the password the window
    // will use afterwards is wrong.
    Screen_AccountBase::RememberPassword("not-the-password");
    confirmation_->codeField->SetInputText(LatestCode());
    Click(confirmation_->submitButton);
    AwaitChain(3);
    // The screen does not advance, but the address was already moved by the code and the failed
    // login does not roll it back. Storing the key that came with the confirmation keeps the app's
    // requests accepted.
    EXPECT_TRUE(OnlyShown(window_->confirmCodeScreen));
    EXPECT_EQ(account_->EmailAccount(), "ann@reef.example.org");
    EXPECT_EQ(ServerName(), "Ann") << "the key from the confirmation is stored";
    EXPECT_EQ(badge_->labelEmailAccount->text, "ann@reef.example.org");
}

TEST_F(ProfileEditing, ConfirmationChecksTheAddressBeforeTheCodeAndSendsNothingWhenEitherFails) {
    account_->SetAccountDetails("Ann", "ann@example.org", "key");
    Open();
    window_->DisplayConfirmCodeScreen();
    struct Case {
        const char* email;
        const char* code;
        bool addressError, codeError;
    };
    // The code 12 is bad in both rows. In the first only the address error appears, because the
    // check stops there; in the second the address passes and the code gets its error.
    const Case cases[] = {{"no-at-sign", "12", true, false}, {"ann@reef.example.org", "12", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        confirmation_->emailField->SetInputText(c.email);
        confirmation_->codeField->SetInputText(c.code);
        // Clears an earlier code error, so what is read after the click comes from that click.
        confirmation_->codeField->ToggleErrorMessageDisplay(false);
        Click(confirmation_->submitButton);
        EXPECT_TRUE(confirmation_->submitButton->IsInteractable()) << "nothing in flight";
        EXPECT_EQ(ErrorShown(confirmation_->emailField.get()), c.addressError);
        EXPECT_EQ(ErrorShown(confirmation_->codeField.get()), c.codeError);
    }
}

TEST_F(ProfileEditing, SignedOutScreenHidesCloseAndItsOkSignsOutClosesAndShowsWelcome) {
    account_->SetAccountDetails("Ann", "ann@example.org", "key");
    account_->SetIsLoggedIn(true);
    Open();
    form_->nameToggle->SetIsOn(true);
    form_->updatedName->SetInputText("Typed");
    window_->DisplayLoggedOutScreen();
    auto* signedOut = window_->loggedOutScreen->GetComponent<UpdateUserLoggedOut>();
    EXPECT_TRUE(OnlyShown(window_->loggedOutScreen));
    EXPECT_FALSE(signedOut->backButton->activeSelf());
    EXPECT_EQ(form_->updatedName->GetInputText(), "");
    Click(signedOut->okButton);
    EXPECT_FALSE(account_->IsLoggedIn());
    EXPECT_EQ(account_->EmailAccount(), "");
    EXPECT_FALSE(window_->sceneObject()->activeSelf());
    EXPECT_TRUE(Active(ScreenID::accountWelcome));
    Open();
    EXPECT_TRUE(signedOut->backButton->activeSelf()) << "the close button is back for the next visit";
}

// Adds the side panel to the edit window's fixture. The window is built first because the panel
// acts on it: the edit entry opens it and signing out shows its signed-out screen.
class ProfilePanel : public ProfileEditing {
protected:
    void SetUp() override {
        ProfileEditing::SetUp();
        panel_ = content::BuildProfilePanel(nullptr);
    }
    static engine::Button* ButtonNamed(const char* name) {
        engine::SceneObject* o = engine::SceneObject::Find(name);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    ToggleProfile* panel_ = nullptr;
};

TEST_F(ProfilePanel, EntryFlashesThenRaisesItsClickOnceAfterTheLastPress) {
    auto* entry = engine::SceneObject::Find(content::profile_names::kEditEntry)->GetComponent<ProfileButton>();
    int clicks = 0;
    entry->onButtonClick.Add(this, [&clicks] { ++clicks; });
    const engine::Color normal = entry->label->color;
    Click(entry->button);
    Advance(0.05f);
    Click(entry->button);  // again before the first flash ended: one action, after the second
    EXPECT_EQ(entry->label->color, entry->flashColor);
    // Seconds after the second press: at 0 the label has the flash colour, at 0.1 the group is
    // near full alpha with the label normal again, at 0.22 the click has been raised and alpha is
    // back to 0. A first flash left running would have raised a click of its own, giving 2.
    Advance(0.1f);
    EXPECT_NEAR(entry->canvasGroup->alpha(), 1.f, 0.1f);
    EXPECT_EQ(entry->label->color, normal);
    EXPECT_EQ(clicks, 0);
    Advance(0.12f);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(entry->canvasGroup->alpha(), 0.f, 1e-4f);
    EXPECT_TRUE(window_->sceneObject()->activeSelf()) << "the edit entry opened the window";
    Advance(0.5f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ProfilePanel, EntryDestroyedByItsOwnClickOrDuringItsFlashEndsQuietly) {
    // The first round destroys the object from within its own click event, the second at 0.05
    // seconds, with the flash still running and no click raised yet. Both times the running flash
    // has to cope with its object being gone.
    for (bool duringFlash : {false, true}) {
        SCOPED_TRACE(duringFlash ? "during the flash" : "by its own click");
        engine::SceneObject* object = content::AddProfileEntry(panel_->profilePanel->sceneObject(), "Doomed", "Doomed", -500, 200);
        auto* entry = object->GetComponent<ProfileButton>();
        // This reference turns false once the object is destroyed, which the raw pointer cannot
        // show. The handler holds a copy and tests it before use.
        engine::Ref<engine::SceneObject> ref(object);
        entry->onButtonClick.Add(this, [ref] {
            if (ref) engine::DestroyImmediate(ref.get());
        });
        Click(entry->button);
        Advance(0.05f);
        if (duringFlash) engine::Destroy(object);
        Advance(0.3f);
        EXPECT_FALSE(ref);
    }
}

TEST_F(ProfilePanel, SlidesOpenAndClosedAndItsBackgroundCatchesTapsOnlyWhileOpen) {
    const auto* background = panel_->blackBackground.get();
    Advance(0.2f);
    EXPECT_FALSE(panel_->isOpen);
    EXPECT_FLOAT_EQ(panel_->profilePanel->anchoredPosition().x, panel_->profilePanelStartXPos);
    EXPECT_FALSE(background->blocksRaycasts());

    struct Step {
        engine::Button* press;
        bool open;
    };
    // The steps form a chain, a row starting from the state the row before it left. The burger
    // button works both ways, while the background and the logout button close an open panel.
    const Step steps[] = {{panel_->burgerButton.get(), true},
                          {panel_->backgroundButton.get(), false},
                          {panel_->burgerButton.get(), true},
                          {panel_->burgerButton.get(), false},
                          {panel_->burgerButton.get(), true},
                          {panel_->logoutButton.get(), false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press->sceneObject()->name());
        s.press->onClick.Invoke();
        Advance(0.2f);
        EXPECT_EQ(panel_->isOpen, s.open);
        // Open is x = 0 and closed is the start position. The 0.2 seconds are enough for the slide
        // to finish, so end values are compared.
        EXPECT_FLOAT_EQ(panel_->profilePanel->anchoredPosition().x, s.open ? 0.f : panel_->profilePanelStartXPos);
        EXPECT_FLOAT_EQ(panel_->menuSprite->sizeDelta().x,
                        s.open ? panel_->menuSpriteFullSize : panel_->menuSpriteStartSize);
        EXPECT_FLOAT_EQ(background->alpha(), s.open ? 1.f : 0.f);
        EXPECT_EQ(background->blocksRaycasts(), s.open);
        EXPECT_EQ(background->interactable(), s.open);
    }
    EXPECT_TRUE(OnlyShown(window_->loggedOutScreen)) << "signing out from the panel asks in the window";
}

TEST_F(ProfileEditing, LeaderboardsEntryIsShownOnlyWhileTheGameServiceHasAPlayer) {
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn) platform::Leaderboards::Current().SignIn();
        else platform::Leaderboards::Current().SignOut();
        // Built anew in each round, after the service state is set, because the entry is checked
        // right after building. The fixture without a panel of its own is used for the same
        // reason.
        ToggleProfile* panel = content::BuildProfilePanel(nullptr);
        engine::Transform* entry = panel->profilePanel->transform().Find(content::profile_names::kLeaderboardsEntry);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->sceneObject()->activeSelf(), signedIn);
        // Removed at once, so the second round does not have two panels.
        engine::DestroyImmediate(panel->sceneObject());
    }
}

}  // namespace
}  // namespace app::test
