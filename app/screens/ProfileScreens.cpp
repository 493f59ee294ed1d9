/*
 * Runs the profile part of the menu: an entry that flashes before it fires, a sliding side panel,
 * and a window for changing name, address and password. The update form sends name and address in
 * one request and the password in another; the answers then lead to success, or to the code screen
 * when the address is new. After a password change or a confirmed address the account logs in
 * again with the password remembered in Screen_AccountBase, so a new one must be remembered before
 * that login starts. Names, addresses and keys live in AccountManager, and the badge is refreshed
 * from there.
 */
#include "app/screens/ProfileScreens.h"

#include "VantorelUI/TweenTargets.h"
#include "app/screens/AccountScreens.h"
#include "app/screens/Screen_AccountBase.h"
#include "app/screens/Screen_AccountDisplay.h"
#include "app/server/AccountManager.h"
#include "app/server/ErrorHandler.h"
#include "app/server/TidewanderServer.h"
#include "platform/leaderboard.h"
#include "platform/tween.h"

#include <algorithm>
#include <cctype>

namespace app {
namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

std::string TextOf(const engine::Ref<Input_Validator>& field) { return field ? field->GetInputText() : std::string(); }

// Empty whatever the field's own reset rule, with its error display hidden.
void Empty(const engine::Ref<Input_Validator>& field) {
    if (!field) return;
    field->SetInputText("");
    field->ToggleErrorMessageDisplay(false);
}

// The badge shows the stored name and address again.
void RefreshBadge(const engine::Ref<Screen_AccountDisplay>& badge) {
    if (!badge) return;
    const AccountManager* account = AccountManager::Instance();
    badge->SetNameDisplay(account->Username());
    badge->SetEmailDisplay(account->EmailAccount());
}

// Logs in with the stored address and `password`; on success the account holds the new key
// and is signed in. `done` runs unless `owner` is gone.
template <typename Owner, typename Done>
void LogInAgain(Owner* owner, const std::string& password, Done done) {
    engine::Ref<Owner> self(owner);
    // Read from the account at the time of the call, so a caller that has a new address must store
    // it first, as SubmitCode does.
    const std::string email = AccountManager::Instance()->EmailAccount();
    TidewanderServer::UserLogin(email, password,
                                [self, done](const platform::HttpResponsePtr& response, bool success,
                                             const std::string&, const std::string& token, int) {
                                    if (!self) return;
                                    if (success) {
                                        AccountManager* account = AccountManager::Instance();
                                        // Only the key changes; name and address are written back
                                        // as they stand. This comes before `done`, which also runs
                                        // after a failed login, with success false.
                                        account->SetAccountDetails(account->Username(), account->EmailAccount(), token);
                                        account->SetIsLoggedIn(true);
                                    }
                                    done(*self.get(), response, success);
                                });
}

}  // namespace

// Entry.

void ProfileButton::OnCreate() {
    if (!button) button = GetComponentInChildren<engine::Button>(true);
    // Taken before the first flash can change the label. The icon gets this same colour when a
    // flash turns back.
    if (label) defaultColor = label->color;
    if (button) button->onClick.Register(true, this, &ProfileButton::AnimateButton);
}

void ProfileButton::OnDestroy() {
    if (button) button->onClick.Remove(this, &ProfileButton::AnimateButton);
    // The tween id is this object's address, so a running flash has to end with the object, before
    // that address can be used again.
    tween::Tweens::Shared().Kill(tween::TweenId(static_cast<const void*>(this)));
}

void ProfileButton::SetColours(const engine::Color& colour) {
    if (label) label->color = colour;
    if (icon) icon->color = colour;
}

void ProfileButton::AnimateButton() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    // A press during a flash kills it and starts over, so flashes do not overlap.
    tweens.Kill(tween::TweenId(static_cast<const void*>(this)));
    engine::Ref<ProfileButton> self(this);
    // The interval holds the whole flash even without an overlay to fade.
    tween::Sequence flash = tweens.NewSequence().AppendInterval(2 * tweenDuration);
    // With a tweenDuration of 0.2 the overlay fades in from 0 to 0.2 s and out from 0.2 to 0.4 s;
    // the colours change at 0 and turn back at 0.2, and onButtonClick fires when the sequence ends
    // at 0.4.
    if (canvasGroup) {
        flash.Insert(0, Vantorel::UI::FadeGroup(canvasGroup, 1.f, tweenDuration, nullptr));
        flash.Insert(tweenDuration, Vantorel::UI::FadeGroup(canvasGroup, 0.f, tweenDuration, nullptr));
    }
    flash.InsertCallback(0,
                         [self] {
                             if (self) self->SetColours(self->flashColor);
                         })
        .InsertCallback(tweenDuration,
                        [self] {
                            if (self) self->SetColours(self->defaultColor);
                        })
        .SetId(static_cast<const void*>(this))
        .OnComplete([self] {
            if (self) self->onButtonClick.Invoke();
        });
}

void ProfileEditUser::OnEnable() {
    if (!profileButton) profileButton = GetComponent<ProfileButton>();
    // Listens to the event fired at the end of the flash, not to the button itself, so the window
    // opens only after it.
    if (profileButton) profileButton->onButtonClick.Register(true, this, &ProfileEditUser::DisplayEditUser);
}

void ProfileEditUser::OnDisable() {
    if (profileButton) profileButton->onButtonClick.Remove(this, &ProfileEditUser::DisplayEditUser);
}

void ProfileEditUser::DisplayEditUser() {
    // The window may live in another scene than the entry.
    if (!editUserScreen)
        if (auto* window = engine::SceneObject::FindObjectOfType<UpdateUserManager>(true))
            editUserScreen = window->sceneObject();
    SetActive(editUserScreen, true);
}

// Side panel.

void ToggleProfile::OnCreate() {
    Subscribe(true);
    TweenProfile(false);
}

void ToggleProfile::OnDestroy() {
    Subscribe(false);
    tween::Tweens::Shared().Kill(tween::TweenId(static_cast<const void*>(this)));
}

void ToggleProfile::Subscribe(bool add) {
    if (burgerButton) burgerButton->onClick.Register(add, this, &ToggleProfile::TogglePanel);
    if (backgroundButton) backgroundButton->onClick.Register(add, this, &ToggleProfile::HidePanel);
    if (logoutButton) logoutButton->onClick.Register(add, this, &ToggleProfile::HidePanel);
}

// isOpen is set when a slide completes, so a second press while the panel is first opening still
// reads false and starts another opening slide, not a closing one.
void ToggleProfile::TogglePanel() { TweenProfile(!isOpen); }

void ToggleProfile::HidePanel() { TweenProfile(false); }

void ToggleProfile::TweenProfile(bool show) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    const void* id = this;
    tweens.Kill(tween::TweenId(id));
    // The interval keeps the sequence at full length, so the completion step runs after
    // tweenDuration even when sprite, background and panel are all unset.
    tween::Sequence slide = tweens.NewSequence().AppendInterval(tweenDuration);
    if (engine::Ref<engine::InterfaceRect> sprite = menuSprite) {
        // No start value is given, only a getter for the current width, so a slide that interrupts
        // another goes on from where that one stopped. The setter changes the width and reads the
        // height back unchanged.
        const float width = show ? menuSpriteFullSize : menuSpriteStartSize;
        slide.Insert(0, tweens.To<float>([sprite] { return sprite->sizeDelta().x; },
                                         [sprite](const float& w) { sprite->SetSizeDelta({w, sprite->sizeDelta().y}); },
                                         width, tweenDuration)
                            .SetTarget(Vantorel::UI::TweenTargetOf(sprite.get())));
    }
    if (blackBackground) slide.Insert(0, Vantorel::UI::FadeGroup(blackBackground, show ? 1.f : 0.f, tweenDuration, nullptr));
    if (engine::Ref<engine::InterfaceRect> panel = profilePanel) {
        const float x = show ? 0.f : profilePanelStartXPos;
        slide.Insert(0, tweens.To<float>([panel] { return panel->anchoredPosition().x; },
                                         [panel](const float& v) { panel->SetAnchoredPosition({v, panel->anchoredPosition().y}); },
                                         x, tweenDuration)
                            .SetEase(tween::Ease::OutSine)
                            .SetTarget(Vantorel::UI::TweenTargetOf(panel.get())));
    }
    engine::Ref<ToggleProfile> self(this);
    slide.SetId(id).OnComplete([self, show] {
        if (!self) return;
        self->isOpen = show;
        // The background takes clicks only after an opening slide has finished, and keeps taking
        // them until a closing one has.
        if (self->blackBackground) {
            self->blackBackground->SetInteractable(show);
            self->blackBackground->SetBlocksRaycasts(show);
        }
    });
}

// Edit window.

void UpdateUserManager::OnEnable() {
    DisplayUpdateScreen();
    for (auto& close : closeButtons) {
        if (!close) continue;
        // Switched on at each enable, whatever state the last use of the window left them in.
        close->sceneObject()->SetActive(true);
        close->onClick.Register(true, this, &UpdateUserManager::Close);
    }
}

void UpdateUserManager::OnDisable() {
    for (auto& close : closeButtons)
        if (close) close->onClick.Remove(this, &UpdateUserManager::Close);
}

// Leaves at most one of the four screens active. An unset `shown` hides those that exist and shows
// nothing.
void UpdateUserManager::Display(const engine::Ref<engine::SceneObject>& shown) {
    // Hide first, so that the shown screen's enable steps see the others gone.
    for (const auto* screen : {&updateScreen, &confirmCodeScreen, &successScreen, &loggedOutScreen})
        if (*screen != shown) SetActive(*screen, false);
    SetActive(shown, true);
}

// Update form.

void UpdateUser::OnCreate() {
    if (!updateUserManager) updateUserManager = GetComponentInParent<UpdateUserManager>(true);
    if (!profileDisplay) profileDisplay = engine::SceneObject::FindObjectOfType<Screen_AccountDisplay>(true);
}

void UpdateUser::OnEnable() {
    Subscribe(true);
    // Name and address start from the stored values, so turning a toggle on shows what is being
    // changed; the password fields are not filled.
    SetFields();
    SetInitialStates();
}

void UpdateUser::OnDisable() { Subscribe(false); }

void UpdateUser::Subscribe(bool add) {
    if (submitButton) submitButton->onClick.Register(add, this, &UpdateUser::Submit);
    if (nameToggle) nameToggle->onValueChanged.Register(add, this, &UpdateUser::ToggleName);
    if (emailToggle) emailToggle->onValueChanged.Register(add, this, &UpdateUser::ToggleEmail);
    if (passwordToggle) passwordToggle->onValueChanged.Register(add, this, &UpdateUser::TogglePassword);
}

void UpdateUser::ToggleName(bool active) {
    SetActive(nameParent, active);
    ToggleSubmitInteractivity();
}

void UpdateUser::ToggleEmail(bool active) {
    SetActive(emailParent, active);
    ToggleSubmitInteractivity();
}

void UpdateUser::TogglePassword(bool active) {
    SetActive(passwordParent, active);
    ToggleSubmitInteractivity();
}

// Submit needs at least one group switched on. SetInitialStates ends with all three off, so the
// form opens with the button disabled.
void UpdateUser::ToggleSubmitInteractivity() {
    SetInteractable(submitButton, IsOn(nameToggle) || IsOn(emailToggle) || IsOn(passwordToggle));
}

// Two requests can go out, and the button stays disabled until the first is answered. Which answer
// shows the final screen depends on the choice: name alone ends in success from SubmitChanges, a
// password change ends after the login that follows it, and a new address goes to the code screen,
// whether or not the password changes too.
void UpdateUser::Submit() {
    if (!ReviewInputValues()) return;
    SetInteractable(submitButton, false);
    SubmitChanges();
    if (IsOn(passwordToggle)) SubmitPasswordChange();
}

bool UpdateUser::ReviewInputValues() {
    // Each chosen group is checked even after one has failed, so name, address and password errors
    // can show together. A missing name or address field counts as valid, a missing password field
    // does not.
    bool valid = true;
    if (IsOn(nameToggle) && updatedName && !updatedName->CheckValidInput()) valid = false;
    if (IsOn(emailToggle) && updatedEmail && !updatedEmail->CheckValidInput()) valid = false;
    if (IsOn(passwordToggle) && !ComparePasswords()) valid = false;
    return valid;
}

bool UpdateUser::ComparePasswords() {
    if (!updatedPassword || !updatedConfirmPassword) return false;
    if (!updatedPassword->CheckValidInput() || !updatedConfirmPassword->CheckValidInput()) return false;
    if (updatedPassword->GetInputText() == updatedConfirmPassword->GetInputText()) return true;
    engine::Log::Info("{}", kPasswordsDoNotMatch);
    // Has to follow CheckValidInput, which hides the border of a field that passes its own rule.
    // Both fields are marked, without a message, since each is valid by itself.
    for (Input_Validator* field : {updatedPassword.get(), updatedConfirmPassword.get()}) {
        field->ShowErrorBorder();
        field->HideErrorMessage();
    }
    return false;
}

// Ignores letter case but not length: "Ab" equals "aB", while "ab" and "abc" differ, because
// std::equal with both ends given compares lengths as well. The cast to unsigned char is needed as
// std::tolower is undefined for negative values other than EOF.
bool UpdateUser::StringComparrison(std::string_view string01, std::string_view string02) {
    return std::equal(string01.begin(), string01.end(), string02.begin(), string02.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool UpdateUser::EmailChanged() const {
    return IsOn(emailToggle) && !StringComparrison(TextOf(updatedEmail), AccountManager::Instance()->EmailAccount());
}

void UpdateUser::SubmitChanges() {
    const AccountManager* account = AccountManager::Instance();
    // A group that is off sends its stored value, so with only the password chosen this request
    // goes out with name and address unchanged.
    const std::string name = IsOn(nameToggle) ? TextOf(updatedName) : account->Username();
    const std::string email = IsOn(emailToggle) ? TextOf(updatedEmail) : account->EmailAccount();
    // What the answer means depends on what was sent, not on the toggles by the time it comes.
    const bool newAddress = EmailChanged();
    const bool passwordChanging = IsOn(passwordToggle);
    engine::Ref<UpdateUser> self(this);
    TidewanderServer::UpdateUser(
        name, email,
        [self, name, email, newAddress, passwordChanging](const platform::HttpResponsePtr& response, bool success,
                                                         const ServerData&, int) {
            if (!self) return;
            SetInteractable(self->submitButton, true);
            if (!success) {
                engine::Log::Info("update name/email failed");
                ErrorHandler::HandleError(response);
                return;
            }
            AccountManager* account = AccountManager::Instance();
            // Stored only after the server accepts. A new address waits until SubmitCode has
            // confirmed it.
            account->SetUsername(name);
            // A change of letter case alone is stored by the server at once.
            if (!newAddress) account->SetEmailAccount(email);
            // The password answer may already have shown success with the old name.
            RefreshBadge(self->profileDisplay);
            if (newAddress) {
                if (self->updateUserManager) self->updateUserManager->DisplayConfirmCodeScreen();
                return;
            }
            if (!passwordChanging) self->DisplaySuccess();
        });
}

void UpdateUser::SubmitPasswordChange() {
    const std::string password = TextOf(updatedPassword);
    const bool newAddress = EmailChanged();
    engine::Ref<UpdateUser> self(this);
    TidewanderServer::UpdatePassword(
        password, [self, password, newAddress](const platform::HttpResponsePtr& response, bool success, const ServerData&, int) {
            if (!self) return;
            if (!success) {
                engine::Log::Info("changing p/w failed");
                ErrorHandler::HandleError(response);
                return;
            }
            // The account key stays the one the server keeps valid across the change; the
            // re-login below (or after the address code) uses the remembered new password.
            Screen_AccountBase::RememberPassword(password);
            // The login for a new address comes later, from UpdateEmailConfirmation, with the
            // password remembered above.
            if (newAddress) return;
            self->LoginUser();
        });
}

void UpdateUser::LoginUser() {
    LogInAgain(this, Screen_AccountBase::RememberedPassword(),
               [](UpdateUser& self, const platform::HttpResponsePtr& response, bool success) {
                   if (success) self.DisplaySuccess();
                   else ErrorHandler::HandleError(response);
               });
    // Runs as soon as the login has been requested, not when it is answered; the login uses the
    // remembered password, so the fields are not needed any more.
    ClearFields();
}

void UpdateUser::SetFields() {
    const AccountManager* account = AccountManager::Instance();
    if (updatedName) updatedName->SetInputText(account->Username());
    if (updatedEmail) updatedEmail->SetInputText(account->EmailAccount());
}

void UpdateUser::SetInitialStates() {
    // Set quietly and applied directly, so that a group shown in the scene is hidden even when
    // its toggle was already off.
    for (auto* toggle : {&nameToggle, &emailToggle, &passwordToggle})
        if (*toggle) (*toggle)->SetIsOnWithoutNotify(false);
    ToggleName(false);
    ToggleEmail(false);
    TogglePassword(false);
}

void UpdateUser::ClearFields() {
    for (const auto* field : {&updatedName, &updatedEmail, &updatedPassword, &updatedConfirmPassword}) Empty(*field);
}

void UpdateUser::DisplaySuccess() {
    if (updateUserManager) updateUserManager->DisplaySuccessScreen();
    RefreshBadge(profileDisplay);
}

// Address confirmation.

void UpdateEmailConfirmation::OnCreate() {
    if (!updateUserManager) updateUserManager = GetComponentInParent<UpdateUserManager>(true);
    if (!profileDisplay) profileDisplay = engine::SceneObject::FindObjectOfType<Screen_AccountDisplay>(true);
}

void UpdateEmailConfirmation::OnEnable() {
    if (emailField) {
        // Starts with the address held by submittedEmail, but SubmitCode sends what this field
        // holds by then, so an edit here counts.
        emailField->SetInputText(TextOf(submittedEmail));
        emailField->ToggleErrorMessageDisplay(false);
    }
    ShowDevelopmentCodeNote(developmentCodeNote);
    if (submitButton) submitButton->onClick.Register(true, this, &UpdateEmailConfirmation::SubmitCode);
}

void UpdateEmailConfirmation::OnDisable() {
    if (submitButton) submitButton->onClick.Remove(this, &UpdateEmailConfirmation::SubmitCode);
}

void UpdateEmailConfirmation::SubmitCode() {
    // The address is checked first; while it fails, the code field is neither checked nor marked.
    if (!emailField || !emailField->CheckValidInput()) return;
    if (!codeField || !codeField->CheckValidInput()) return;
    SetInteractable(submitButton, false);
    const std::string email = emailField->GetInputText();
    engine::Ref<UpdateEmailConfirmation> self(this);
    TidewanderServer::ConfirmEmailChange(
        email, codeField->GetInputText(),
        [self, email](const platform::HttpResponsePtr& response, bool success, const ServerData& data, int) {
            if (!self) return;
            SetInteractable(self->submitButton, true);
            if (!success) {
                ErrorHandler::HandleError(response);
                return;
            }
            AccountManager* account = AccountManager::Instance();
            account->SetEmailAccount(email);
            // get_if gives null when the answer carries another kind of data, and the key is then
            // set empty. Address and key are both stored before LoginUser, since the login reads
            // the stored address.
            const auto* token = std::get_if<std::string>(&data);
            account->SetAuthKey(token ? *token : std::string());
            self->LoginUser();
        });
}

void UpdateEmailConfirmation::LoginUser() {
    // Covers an address change with or without a new password: it takes whichever password was
    // remembered last.
    LogInAgain(this, Screen_AccountBase::RememberedPassword(),
               [](UpdateEmailConfirmation& self, const platform::HttpResponsePtr& response, bool success) {
                   if (success) return self.DisplaySuccess();
                   ErrorHandler::HandleError(response);
                   self.DisplayLoggedOut();
               });
    ClearFields();
}

void UpdateEmailConfirmation::ClearFields() {
    Empty(emailField);
    Empty(codeField);
}

void UpdateEmailConfirmation::DisplaySuccess() {
    if (updateUserManager) updateUserManager->DisplaySuccessScreen();
    RefreshBadge(profileDisplay);
}

void UpdateEmailConfirmation::DisplayLoggedOut() { RefreshBadge(profileDisplay); }

// Signed out.

void UpdateUserLoggedOut::OnEnable() {
    SetActive(backButton, false);
    if (okButton) okButton->onClick.Register(true, this, &UpdateUserLoggedOut::LogOut);
    if (updateUser) updateUser->ClearFields();
    if (emailConfirmation) emailConfirmation->ClearFields();
}

void UpdateUserLoggedOut::OnDisable() {
    if (okButton) okButton->onClick.Remove(this, &UpdateUserLoggedOut::LogOut);
}

void UpdateUserLoggedOut::LogOut() {
    // Signing out waits for the OK button; showing this screen leaves the account as it is.
    AccountManager::Instance()->LogOut();
    if (updateUserManager) updateUserManager->Close();
}

void HideIfNotLoggedIn::OnCreate() {
    // Asks the leaderboard service, not AccountManager, and only once at creation; a later sign-in
    // does not make this class show the object again.
    if (!platform::Leaderboards::Current().IsSignedIn()) sceneObject()->SetActive(false);
}

}  // namespace app
