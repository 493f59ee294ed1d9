#pragma once
// The profile side panel and its entries, and the window in which a signed-in user changes
// their name, e-mail address and password: the update form, the confirmation of a new
// address by its e-mailed code, the success screen and the signed-out screen.
#include "app/screens/Input_Validator.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

class Screen_AccountDisplay;

// An entry of the profile side panel: a press flashes the entry, and onButtonClick is raised
// once the flash is over.
class ProfileButton : public engine::Component {
public:
    engine::Event<> onButtonClick;
    engine::Ref<engine::InterfaceGroup> canvasGroup;  // the flash overlay
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> icon;
    engine::Color flashColor = engine::Color::White();
    engine::Ref<engine::Button> button;
    float tweenDuration = 0.1f;
    engine::Color defaultColor = engine::Color::White();

    void OnCreate() override;
    void OnDestroy() override;
    // Flash in and out over twice tweenDuration, then raise onButtonClick.
    void AnimateButton();

private:
    void SetColours(const engine::Color& colour);
};

// The side panel's entry that opens the edit window.
class ProfileEditUser : public engine::Component {
public:
    engine::Ref<engine::SceneObject> editUserScreen;  // the window; found in the scenes when not set
    engine::Ref<ProfileButton> profileButton;

    void OnEnable() override;
    void OnDisable() override;
    void DisplayEditUser();
};

// The side panel sliding in from the left over a dimmed scene.
class ToggleProfile : public engine::Component {
public:
    engine::Ref<engine::Button> burgerButton;
    engine::Ref<engine::Button> backgroundButton;
    engine::Ref<engine::Button> logoutButton;
    engine::Ref<engine::InterfaceRect> menuSprite;
    engine::Ref<engine::InterfaceGroup> blackBackground;
    engine::Ref<engine::InterfaceRect> profilePanel;
    float menuSpriteStartSize = 0.f;
    float menuSpriteFullSize = 0.f;
    float profilePanelStartXPos = 0.f;
    bool isOpen = false;
    float tweenDuration = 0.15f;

    void OnCreate() override;
    void OnDestroy() override;

    void TogglePanel();
    void HidePanel();
    void TweenProfile(bool show);

private:
    void Subscribe(bool add);
};

// The edit window: four sub-screens, one shown at a time.
class UpdateUserManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> updateScreen;
    engine::Ref<engine::SceneObject> confirmCodeScreen;
    engine::Ref<engine::SceneObject> successScreen;
    engine::Ref<engine::SceneObject> loggedOutScreen;
    std::vector<engine::Ref<engine::Button>> closeButtons;

    void OnEnable() override;
    void OnDisable() override;

    void DisplayUpdateScreen() { Display(updateScreen); }
    void DisplayConfirmCodeScreen() { Display(confirmCodeScreen); }
    void DisplaySuccessScreen() { Display(successScreen); }
    void DisplayLoggedOutScreen() { Display(loggedOutScreen); }
    void Close() { sceneObject()->SetActive(false); }

private:
    void Display(const engine::Ref<engine::SceneObject>& shown);
};

// The update form: toggles choose what changes; the name and e-mail go in one request, a new
// password in another sent beside it.
class UpdateUser : public engine::Component {
public:
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Toggle> nameToggle;
    engine::Ref<engine::Toggle> emailToggle;
    engine::Ref<engine::Toggle> passwordToggle;
    engine::Ref<engine::SceneObject> nameParent;
    engine::Ref<engine::SceneObject> emailParent;
    engine::Ref<engine::SceneObject> passwordParent;
    engine::Ref<Input_Validator> updatedName;
    engine::Ref<Input_Validator> updatedEmail;
    engine::Ref<Input_Validator> updatedPassword;
    engine::Ref<Input_Validator> updatedConfirmPassword;
    engine::Ref<UpdateUserManager> updateUserManager;
    engine::Ref<Screen_AccountDisplay> profileDisplay;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void ToggleName(bool active);
    void ToggleEmail(bool active);
    void TogglePassword(bool active);
    // Interactive exactly while at least one toggle is on.
    void ToggleSubmitInteractivity();
    void Submit();
    bool ReviewInputValues();
    bool ComparePasswords();
    // True when the two texts are equal but for letter case.
    static bool StringComparrison(std::string_view string01, std::string_view string02);
    void SubmitChanges();
    void SubmitPasswordChange();
    // Logs in again with the new password, so that the account key stays valid.
    void LoginUser();
    void SetFields();
    void SetInitialStates();
    void ClearFields();
    void DisplaySuccess();

private:
    void Subscribe(bool add);
    bool IsOn(const engine::Ref<engine::Toggle>& toggle) const { return toggle && toggle->isOn(); }
    // The e-mail field holds another address than the stored one (letter case aside).
    bool EmailChanged() const;
};

// The confirmation of a new address with the code the server sent to it.
class UpdateEmailConfirmation : public engine::Component {
public:
    engine::Ref<Input_Validator> submittedEmail;  // the update form's e-mail field
    engine::Ref<Input_Validator> emailField;
    engine::Ref<Input_Validator> codeField;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<UpdateUserManager> updateUserManager;
    engine::Ref<Screen_AccountDisplay> profileDisplay;
    // Says where a development build's embedded server leaves the e-mails; hidden otherwise.
    engine::Ref<engine::Text> developmentCodeNote;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void SubmitCode();
    void LoginUser();
    void ClearFields();
    void DisplaySuccess();
    // Refreshes the badge and leaves the sub-screen as it is.
    void DisplayLoggedOut();
};

class UpdateUserLoggedOut : public engine::Component {
public:
    engine::Ref<engine::SceneObject> backButton;
    engine::Ref<engine::Button> okButton;
    engine::Ref<UpdateUser> updateUser;
    engine::Ref<UpdateEmailConfirmation> emailConfirmation;
    engine::Ref<UpdateUserManager> updateUserManager;

    void OnEnable() override;
    void OnDisable() override;
    // Signs out and closes the window.
    void LogOut();
};

// Hides its object, when created, while the game service has no signed-in player.
class HideIfNotLoggedIn : public engine::Component {
public:
    void OnCreate() override;
};

}  // namespace app
