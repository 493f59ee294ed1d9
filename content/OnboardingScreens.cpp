/*
 * Builds the sign-up, sign-in and permission screens on one canvas and hands them to a
 * MenuUIController. A builder receives an inactive panel, adds the class that holds the screen's
 * behaviour, then its texts, fields and buttons, and stores in that class the widgets it has to
 * read or change. Clicks are either tied to a method here or left to the class, which then gets
 * the button in a field. The table in BuildOnboardingScreens drives the work: a row makes one
 * screen and files it under its ScreenID, the index into the controller's list.
 */
#include "content/OnboardingScreens.h"

#include "app/screens/AccountScreens.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/OnboardingScreens.h"
#include "app/screens/ResendCode.h"
#include "app/screens/Screen_AccountDisplay.h"
#include "app/tween/InterfaceTweeners.h"
#include "content/InterfaceParts.h"
#include "content/ProfileScreens.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/shapes.h"

#include <string>

namespace content {
namespace {

using app::ScreenID;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using namespace screen_colours;

// Widths and sideways offsets below are derived from this, mostly as the column less a margin; a
// few fixed widths, such as the 340 of the birth date row, have to stay below it.
constexpr float kColumnWidth = 440.f;

// A screen: a full-column panel, hidden until the controller shows it.
SceneObject* AddScreen(SceneObject* column, const std::string& name, const std::string& title) {
    // Inactive from the start, so a builder can add the behaviour and fill its fields before the
    // screen first wakes. The title begins 40 below the top and is 60 high, which is why most
    // bodies start 100 or more down. An empty title makes no Title object.
    SceneObject* screen = SceneObject::CreateInactive(name, &column->transform());
    Stretch(screen);
    screen->AddComponent<engine::Image>()->color = kPanel;
    if (!title.empty()) AddText(screen, "Title", title, -40, {kColumnWidth - 40, 60}, 30);
    return screen;
}

// The form's way back, in the column's top-left corner.
void AddBack(SceneObject* screen, app::Screen_AccountBase* form) {
    // AddPillButton centres the button, so it is moved afterwards. Anchored positions count to the
    // button's middle: with a top at -12 and a height of 40 the middle is at -32. Sideways, -440 /
    // 2 + 70 is -150, which puts the left edge 20 inside the column.
    engine::Button* back = AddPillButton(screen, "Back", "Back", -12, {100, 40}, kQuiet);
    engine::InterfaceRect::Of(back->sceneObject())->SetAnchoredPosition({-kColumnWidth / 2 + 70, -32});
    back->onClick.Add(form, &app::Screen_AccountBase::GoBack);
}

// Adds the screen class and stamps it with its ID. The same ID stands in the table row that calls
// the builder; the two must agree, or the screen sits in one slot and reports another.
template <typename Screen>
Screen* AddBehaviour(SceneObject* screen, ScreenID id) {
    auto* behaviour = screen->AddComponent<Screen>();
    behaviour->screenIdentifier = id;
    return behaviour;
}

// C is the class that declares the method, T the type of the target, and they may differ:
// SubmitEntry belongs to Screen_AccountBase while the target is a Screen_AccountLogin. The cast
// turns the target into the pointer type the listener needs, and compiles only where the two
// classes are related. The target is also the listener's owner, as in the direct onClick calls.
template <typename C, typename T>
void Bind(engine::Button* button, T* target, void (C::*action)()) {
    button->onClick.Add(static_cast<C*>(target), action);
}

constexpr const char* kTermsText =
    "Tidewander takes you under the sea with your camera and an explorer cube. Your account keeps your "
    "name, e-mail address and birth date so that you can sign in on any phone; photos you take stay on "
    "this device. By continuing you accept the terms and conditions and the privacy policy.";

// Takes a bare panel rather than one from AddScreen, so it has no title and is not held to the
// column's width. The logo is a coloured plate with its caption in the sea colour, and the
// behaviour gets the plate's object, so hiding it hides the caption too.
void BuildBackground(SceneObject* screen) {
    auto* background = AddBehaviour<app::Screen_Background>(screen, ScreenID::baseBackground);
    SceneObject* logo = SceneObject::Create("VantorelLogo", &screen->transform());
    PlaceFromTop(logo, -24, {260, 64});
    logo->AddComponent<engine::Image>()->color = Color(0.95f, 0.75f, 0.25f, 1.f);
    engine::Text* mark = AddCaption(logo, "VANTOREL", 34, kSea);
    mark->fontStyle = engine::FontStyle::Bold;
    background->vantorelLogo = logo;
}

// Both buttons go into fields of the screen class and get no action here, so look there for what a
// click does.
void BuildTerms(SceneObject* screen) {
    auto* terms = AddBehaviour<app::Screen_PermissionsTermsConditions>(screen, ScreenID::termsconditions);
    AddText(screen, "Body", kTermsText, -120, {kColumnWidth - 60, 300}, 19, engine::TextAnchor::UpperLeft);
    terms->_acceptTerms = AddPillButton(screen, "AcceptTerms", "Accept", -460);
    terms->_visitWebsite = AddPillButton(screen, "VisitWebsite", "Read them on our website", -530, {300, 56}, kQuiet);
}

void BuildCube(SceneObject* screen) {
    auto* cube = AddBehaviour<app::Screen_PermissionsExplorerCube>(screen, ScreenID::cubeRequired);
    AddText(screen, "Body",
            "The menu world stands on the printed explorer cube. Print the cube sheet from the build folder, "
            "or explore without it: the menu then floats in front of you.",
            -140, {kColumnWidth - 60, 200}, 20);
    // Handed over without an action, like the buttons of the terms screen.
    cube->hasCubeButton = AddPillButton(screen, "Continue", "Continue", -420);
}

// The group and the tween sit on the screen's own object, so the fade takes in the panel and
// everything on it, from full to nothing in 0.4 seconds. It is only prepared here; the screen
// class receives the tween and decides when to run it.
void BuildCameraRequest(SceneObject* screen) {
    auto* request = AddBehaviour<app::Screen_CameraRequest>(screen, ScreenID::cameraAccess);
    auto* group = screen->AddComponent<engine::InterfaceGroup>();
    auto* fade = screen->AddComponent<app::CanvasGroupColourTween>();
    fade->canvasGroup = group;
    fade->from = 1.f;
    fade->to = 0.f;
    fade->duration = 0.4f;
    request->canvasTweener = fade;
    SceneObject* icon = SceneObject::Create("CameraIcon", &screen->transform());
    PlaceFromTop(icon, -140, {120, 90});
    icon->AddComponent<engine::Image>()->color = kButton;
    AddCaption(icon, "CAMERA", 18, Color::White());
    AddText(screen, "Body", "Tidewander looks through your camera to find the explorer cube and to place the sea around you.",
            -260, {kColumnWidth - 60, 120}, 20);
    Bind(AddPillButton(screen, "AllowCamera", "Allow the camera", -420), request, &app::Screen_CameraRequest::RequestCameraAccess);
}

// Shared by the camera and photo refusals, which differ in class, ID and text. Denied needs a
// method OpenSettings without arguments, and that is what the "Close the app" button calls. If the
// method is inherited, Bind still works, as it takes the declaring class from the method pointer.
template <typename Denied>
void BuildDenied(SceneObject* screen, ScreenID id, const std::string& text) {
    auto* denied = AddBehaviour<Denied>(screen, id);
    AddText(screen, "Body", text, -140, {kColumnWidth - 60, 200}, 20);
    Bind(AddPillButton(screen, "CloseApp", "Close the app", -420), denied, &Denied::OpenSettings);
}

// Follows the camera request, but without a fade: the button goes straight to
// RequestLibraryAccess.
void BuildPhotoLibraryRequest(SceneObject* screen) {
    auto* request = AddBehaviour<app::Screen_PhotoLibraryRequest>(screen, ScreenID::photoLibraryAccess);
    AddText(screen, "Body", "Photos you take under the sea are saved to your pictures. Allow Tidewander to save them.",
            -140, {kColumnWidth - 60, 160}, 20);
    Bind(AddPillButton(screen, "AllowPhotos", "Allow saving photos", -420), request,
         &app::Screen_PhotoLibraryRequest::RequestLibraryAccess);
}

void BuildWelcome(SceneObject* screen) {
    auto* welcome = AddBehaviour<app::Screen_Welcome_CreateSignIn>(screen, ScreenID::accountWelcome);
    AddText(screen, "Body", "Dive in with an account: it keeps your progress on every phone you use.", -140,
            {kColumnWidth - 60, 120}, 20);
    Bind(AddPillButton(screen, "CreateAccount", "Create an account", -360), welcome,
         &app::Screen_Welcome_CreateSignIn::CreateAccount);
    // The quiet colour marks the second choice; the same convention holds for the side actions of
    // the forms.
    Bind(AddPillButton(screen, "SignIn", "Sign in", -430, {300, 56}, kQuiet), welcome, &app::Screen_Welcome_CreateSignIn::SignIn);
}

void BuildDisplayMode(SceneObject* screen) {
    auto* display = AddBehaviour<app::Screen_DisplayMode>(screen, ScreenID::displayMode);
    AddText(screen, "Body", "Hold the phone in your hand, or put it into the goggles viewer.", -200,
            {kColumnWidth - 60, 100}, 20);
    Bind(AddPillButton(screen, "Phone", "Phone", -330), display, &app::Screen_DisplayMode::ChoosePhoneExperience);
    Bind(AddPillButton(screen, "Goggles", "Goggles", -400), display, &app::Screen_DisplayMode::ChooseGogglesExperience);

    // The account badge at the top right, with its bubble under it.
    SceneObject* badge = SceneObject::Create("AccountDisplay", &screen->transform());
    // Made after the two mode buttons so that the open bubble lies over them: it reaches from
    // about 170 to 530 below the screen's top, and the buttons start at 330 and 400.
    PlaceFromTop(badge, -100, {kColumnWidth - 40, 60});
    auto* account = badge->AddComponent<app::Screen_AccountDisplay>();
    // Both labels start empty and are filled by the account class. The name takes the upper 30
    // units of the badge and the address the 26 below it.
    account->labelAccountName = AddText(badge, "Name", "", 0, {kColumnWidth - 140, 30}, 20, engine::TextAnchor::MiddleLeft);
    account->labelEmailAccount = AddText(badge, "Email", "", -30, {kColumnWidth - 140, 26}, 16, engine::TextAnchor::MiddleLeft);
    engine::Button* toggle = AddPillButton(badge, "AccountButton", "Account", 0, {90, 56}, kQuiet);
    // The badge is 400 wide, so its right edge is at 200. A button 90 wide with its middle at 200
    // - 45 = 155 ends exactly there, and -28 is half its height of 56.
    engine::InterfaceRect::Of(toggle->sceneObject())->SetAnchoredPosition({(kColumnWidth - 40) / 2 - 45, -28});
    Bind(toggle, account, &app::Screen_AccountDisplay::ToggleCallOutVisibility);

    // Shown, the bubble hangs below the button (which must stay free to close it); hidden, it
    // has slid up behind the labels.
    account->YstartPos = -250.f;
    // Both values are heights of the bubble's middle. At -250 a bubble 360 high has its top at
    // -70, which is 14 below the button's lower edge at -56. At -160 it is 90 higher. A new bubble
    // height moves the top edge, so both numbers have to follow.
    account->YPos = -160.f;
    SceneObject* bubble = SceneObject::Create("AccountBubble", &badge->transform());
    engine::InterfaceRect* bubbleRect = PlaceFromTop(bubble, account->YstartPos, {220, 360});
    // PlaceFromTop measures to the top edge and centres sideways, so the position is set again,
    // now for the middle. With 200 - 110 = 90 the bubble's right edge lines up with the button's.
    bubbleRect->SetAnchoredPosition({(kColumnWidth - 40) / 2 - 110, account->YstartPos});
    auto* bubbleFace = bubble->AddComponent<platform::RoundedRect>();
    bubbleFace->color = kSea;
    bubbleFace->cornerRadius = 24;
    bubbleFace->shadow.color = Color(0, 0, 0, 0.4f);
    account->canvasGroup = bubble->AddComponent<engine::InterfaceGroup>();
    account->rectToMove = bubbleRect;
    Bind(AddPillButton(bubble, "SignOut", "Sign out", -12, {180, 56}), account, &app::Screen_AccountDisplay::SignOut);
    // The entries begin at -80, below the sign-out button, which ends at -68, and take the same
    // width of 180.
    AddProfileEntries(bubble, -80, 180);
    account->accountPanel = bubble;
    display->accountIcon = account;
}

void BuildVRInstructions(SceneObject* screen) {
    auto* instructions = AddBehaviour<app::Screen_VRInstructions>(screen, ScreenID::VRInstructions);
    AddText(screen, "Body", "Put your phone into the goggles viewer with the screen towards you, then tap the screen.",
            -160, {kColumnWidth - 60, 160}, 22);
    // The whole screen is the button.
    auto* tap = screen->AddComponent<engine::Button>();
    Bind(tap, instructions, &app::Screen_VRInstructions::ScreenTapped);
}

void BuildLogin(SceneObject* screen) {
    auto* login = AddBehaviour<app::Screen_AccountLogin>(screen, ScreenID::loginPage);
    login->previousScreenID = ScreenID::accountWelcome;
    // The number at the end of a field is the least length it accepts. One character is enough for
    // the password here, against eight when an account is created: the form only refuses an empty
    // entry and leaves the rest to the login itself.
    login->inputFields = {
        AddField(screen, "Email", "E-mail address", -110, engine::InputContentType::EmailAddress,
                 app::fieldEntryType::emailEntry, "Please enter a valid e-mail address"),
        AddField(screen, "Password", "Password", -190, engine::InputContentType::Password,
                 app::fieldEntryType::passwordEntry, "Please enter your password", 1),
    };
    login->displayNotification = AddNotification(screen, -265, kColumnWidth - 40);
    // Shares its place at -265 with the error notification, as there is no room for both. It
    // starts hidden, and the screen class receives the object to switch on after a reset.
    engine::Text* reset = AddText(screen, "PasswordResetNotice", "Your password has been reset: log in with the new one.",
                                  -265, {kColumnWidth - 40, 50}, 18);
    reset->color = Color(0.5f, 0.95f, 0.6f, 1.f);
    reset->sceneObject()->SetActive(false);
    login->passResetNotification = reset->sceneObject();
    login->button = AddPillButton(screen, "LogIn", "Log in", -330);
    // The cast spells out the exact signature, a SubmitEntry without arguments declared in the
    // base class, from which Bind deduces its types. The other forms with a plain submit button do
    // the same.
    Bind(login->button.get(), login, static_cast<void (app::Screen_AccountBase::*)()>(&app::Screen_AccountBase::SubmitEntry));
    Bind(AddPillButton(screen, "CreateFreeAccount", "Create a free account", -400, {300, 50}, kQuiet), login,
         &app::Screen_AccountLogin::CreateFreeAccount);
    Bind(AddPillButton(screen, "ForgotPassword", "Forgot your password?", -460, {300, 50}, kQuiet), login,
         &app::Screen_AccountLogin::ForgotPassword);
    Bind(AddPillButton(screen, "HaveCode", "I have an activation code", -520, {300, 50}, kQuiet), login,
         &app::Screen_AccountLogin::SkipToAuthorisationCode);
    AddBack(screen, login);
}

void BuildCreate(SceneObject* screen) {
    auto* create = AddBehaviour<app::Screen_AccountCreate>(screen, ScreenID::newAccount);
    create->previousScreenID = ScreenID::accountWelcome;
    // The fields keep this order in the list, and other code finds them by position:
    // FORM_ENTRY_NAME below must stay the index of the name field. The fields stand 72 apart, and
    // the birth date row at -385 carries on in nearly the same step.
    create->inputFields = {
        AddField(screen, "Name", "Your name", -95, engine::InputContentType::Standard, app::fieldEntryType::minMaxEntry,
                 "Your name takes 2 to 40 characters", 2),
        AddField(screen, "Email", "E-mail address", -167, engine::InputContentType::EmailAddress,
                 app::fieldEntryType::emailEntry, "Please enter a valid e-mail address"),
        AddField(screen, "Password", "Password (8 characters or more)", -239, engine::InputContentType::Password,
                 app::fieldEntryType::passwordEntry, "Passwords take 8 characters or more", 8),
        AddField(screen, "ConfirmPassword", "Password again", -311, engine::InputContentType::Password,
                 app::fieldEntryType::confirmPassEntry, ""),
    };
    // AddField takes only a least length, so the upper limit is set afterwards. With 2 and 40 the
    // field matches its own error text.
    create->inputFields[app::Screen_AccountCreate::FORM_ENTRY_NAME]->maximumEntryLength = 40;

    // The birth date: three labels the picker fills, and the button that opens it.
    SceneObject* border = SceneObject::Create("DateErrorBorder", &screen->transform());
    // The border is 6 larger than the row both ways and starts 3 higher, so the row, created after
    // it, covers all but a rim 3 wide.
    PlaceFromTop(border, -382, {346, 56});
    border->AddComponent<platform::RoundedRect>()->color = kError;
    // The border is decoration and must not catch touches.
    border->GetComponent<engine::Image>()->raycastTarget = false;
    create->dateErrorBorder = border;
    SceneObject* row = SceneObject::Create("BirthDate", &screen->transform());
    PlaceFromTop(row, -385, {340, 50});
    row->AddComponent<platform::RoundedRect>()->color = kField;
    const Color ink(0.05f, 0.1f, 0.15f, 1.f);
    create->dayTextField = AddText(row, "Day", "DD", 0, {50, 50}, 20);
    create->monthTextField = AddText(row, "Month", "MM", 0, {50, 50}, 20);
    create->yearTextField = AddText(row, "Year", "YYYY", 0, {70, 50}, 20);
    // The middles of the three labels within the row. Day, 50 wide at -140, ends at -115; month
    // runs from -110 to -60; year, 70 wide at -15, from -50 to 20. Without the loop all three
    // would lie on top of each other in the centre.
    const float columns[] = {-140, -85, -15};
    engine::Text* parts[] = {create->dayTextField.get(), create->monthTextField.get(), create->yearTextField.get()};
    for (int i = 0; i < 3; ++i) {
        parts[i]->color = ink;
        engine::InterfaceRect::Of(parts[i]->sceneObject())->SetAnchoredPosition({columns[i], -25});
    }
    create->calendarButton = AddPillButton(row, "PickDate", "Birth date", 0, {130, 50});
    // 130 wide with its middle at 105, the button runs from 40 to 170, the right edge of the row,
    // which is 340 wide.
    engine::InterfaceRect::Of(create->calendarButton->sceneObject())->SetAnchoredPosition({105, -25});

    create->displayNotification = AddNotification(screen, -438, kColumnWidth - 40);
    // Stored in its own field and not bound to SubmitEntry here, unlike the submit buttons of the
    // other forms.
    create->createAccountButton = AddPillButton(screen, "CreateAccount", "Create account", -488);
    Bind(AddPillButton(screen, "HaveCode", "I have an activation code", -550, {300, 48}, kQuiet), create,
         &app::Screen_AccountCreate::SkipToAuthorisationCode);
    AddBack(screen, create);
}

void BuildActivation(SceneObject* screen) {
    auto* activation = AddBehaviour<app::Screen_AccountActivationCode>(screen, ScreenID::activationCode);
    activation->previousScreenID = ScreenID::loginPage;
    // The address the code went to: plain for the form, checked by the resend control.
    app::Input_Validator* address = AddField(screen, "Email", "E-mail address", -100, engine::InputContentType::EmailAddress,
                                             app::fieldEntryType::emailEntry, "Please enter a valid e-mail address");
    address->clearField = false;  // the screen fills it when shown
    activation->emailField = address->inputField;
    activation->inputFields = {AddField(screen, "Code", "Activation code", -180, engine::InputContentType::IntegerNumber,
                                        app::fieldEntryType::minMaxEntry, "The code has 6 digits", 6)};
    // Least and greatest length are both 6, so only a code of exactly six digits fits.
    activation->inputFields[0]->maximumEntryLength = 6;
    activation->displayNotification = AddNotification(screen, -255, kColumnWidth - 40);
    activation->developmentCodeNote = AddText(screen, "DevelopmentNote", "", -300, {kColumnWidth - 40, 70}, 15);
    activation->button = AddPillButton(screen, "Activate", "Activate", -370);
    Bind(activation->button.get(), activation,
         static_cast<void (app::Screen_AccountBase::*)()>(&app::Screen_AccountBase::SubmitEntry));
    AddBack(screen, activation);

    SceneObject* resendObject = SceneObject::Create("ResendCode", &screen->transform());
    PlaceFromTop(resendObject, -440, {300, 100});
    auto* resend = resendObject->AddComponent<app::ResendCode>();
    resend->canvasGroup = resendObject->AddComponent<engine::InterfaceGroup>();
    // Transparent but active: the resend control can run and bring itself into view, which an
    // inactive object could not do.
    resend->canvasGroup->SetAlpha(0.f);
    resend->emailLabel = address;
    // Form and resend control write to the same notification, so a message from one replaces that
    // of the other.
    resend->displayNotification = activation->displayNotification;
    resend->button = AddPillButton(resendObject, "Resend", "Resend Code", 0, {240, 50}, kQuiet);
    resend->countdownLabel = AddText(resendObject, "Countdown", "", -56, {240, 36}, 18);
}

// The end of the activation path: its one button starts the experience, and there is no way back.
void BuildActivated(SceneObject* screen) {
    auto* activated = AddBehaviour<app::Screen_AccountActivated>(screen, ScreenID::accountActivated);
    AddText(screen, "Body", "Your account is active. Welcome aboard!", -160, {kColumnWidth - 60, 100}, 22);
    Bind(AddPillButton(screen, "Continue", "Continue", -330), activated, &app::Screen_AccountActivated::StartExperience);
}

void BuildForgotPassword(SceneObject* screen) {
    auto* forgot = AddBehaviour<app::Screen_AccountForgotPassword>(screen, ScreenID::forgotPassword);
    // Back from here leads to the login page, and the password reset names this screen in turn, so
    // the forms can be stepped back through one by one.
    forgot->previousScreenID = ScreenID::loginPage;
    AddText(screen, "Body", "We'll e-mail you a code to set a new password.", -90, {kColumnWidth - 60, 50}, 18);
    forgot->inputFields = {AddField(screen, "Email", "E-mail address", -150, engine::InputContentType::EmailAddress,
                                    app::fieldEntryType::emailEntry, "Please enter a valid e-mail address")};
    forgot->displayNotification = AddNotification(screen, -225, kColumnWidth - 40);
    forgot->button = AddPillButton(screen, "SendCode", "Send the code", -290);
    Bind(forgot->button.get(), forgot,
         static_cast<void (app::Screen_AccountBase::*)()>(&app::Screen_AccountBase::SubmitEntry));
    AddBack(screen, forgot);
}

void BuildPasswordReset(SceneObject* screen) {
    auto* reset = AddBehaviour<app::Screen_AccountPasswordReset>(screen, ScreenID::resetPassword);
    reset->previousScreenID = ScreenID::forgotPassword;
    // The code has to stay first, because its upper limit is set through index 0 below. With a
    // least length of 6 as well, it takes exactly six digits.
    reset->inputFields = {
        AddField(screen, "Code", "Code from the e-mail", -100, engine::InputContentType::IntegerNumber,
                 app::fieldEntryType::minMaxEntry, "The code has 6 digits", 6),
        AddField(screen, "Password", "New password (8 characters or more)", -175, engine::InputContentType::Password,
                 app::fieldEntryType::passwordEntry, "Passwords take 8 characters or more", 8),
        AddField(screen, "ConfirmPassword", "New password again", -250, engine::InputContentType::Password,
                 app::fieldEntryType::confirmPassEntry, ""),
    };
    reset->inputFields[0]->maximumEntryLength = 6;
    reset->displayNotification = AddNotification(screen, -325, kColumnWidth - 40);
    reset->button = AddPillButton(screen, "ResetPassword", "Set the new password", -390);
    Bind(reset->button.get(), reset,
         static_cast<void (app::Screen_AccountBase::*)()>(&app::Screen_AccountBase::SubmitEntry));
    AddBack(screen, reset);
}

}  // namespace

app::MenuUIController* BuildOnboardingScreens(engine::Transform* parent) {
    SceneObject* canvasObject = SceneObject::Create("OnboardingCanvas", parent);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;
    canvasObject->AddComponent<engine::GraphicRaycaster>();

    // One slot per ScreenID, empty until a screen is put in. The index is not checked, so every ID
    // used here has to be smaller than kScreenCount, and a second screen under the same ID would
    // replace the first.
    std::vector<engine::Ref<SceneObject>> screens(app::kScreenCount);
    auto put = [&screens](ScreenID id, SceneObject* screen) { screens[static_cast<std::size_t>(id)] = screen; };

    // The background fills the screen; the others share a portrait column over it.
    SceneObject* background = SceneObject::CreateInactive("BaseBackground", &canvasObject->transform());
    Stretch(background);
    background->AddComponent<engine::Image>()->color = kSea;
    BuildBackground(background);
    put(ScreenID::baseBackground, background);

    SceneObject* column = SceneObject::Create("PhoneColumn", &canvasObject->transform());
    auto* columnRect = engine::InterfaceRect::Of(column);
    // Fixed in width and stretched in height: 120 shorter than the canvas and moved down by 40,
    // which leaves 100 free at the top and 20 at the bottom. On a canvas 800 high the column is
    // 680. The logo ends 88 below the top and so stays clear of it.
    columnRect->SetAnchorMin({0.5f, 0.f});
    columnRect->SetAnchorMax({0.5f, 1.f});
    columnRect->SetSizeDelta({kColumnWidth, -120.f});
    columnRect->SetAnchoredPosition({0, -40.f});

    // `build` is a plain function pointer, so a lambda in the table cannot capture anything. The
    // lambdas are there to supply arguments or a template type that the one-parameter form has no
    // room for.
    struct Entry {
        ScreenID id;
        const char* name;
        const char* title;
        void (*build)(SceneObject*);
    };
    const Entry entries[] = {
        {ScreenID::accountWelcome, "AccountWelcome", "Welcome", BuildWelcome},
        {ScreenID::cubeRequired, "CubeRequired", "Do you have an explorer cube?", BuildCube},
        {ScreenID::cameraAccess, "CameraAccess", "Camera", BuildCameraRequest},
        {ScreenID::cameraDenied, "CameraDenied", "No camera",
         [](SceneObject* s) {
             BuildDenied<app::Screen_CameraDenied>(
                 s, ScreenID::cameraDenied,
                 "Without the camera Tidewander cannot find the cube. Allow the camera in your settings, then start the app again.");
         }},
        {ScreenID::photoLibraryAccess, "PhotoLibraryAccess", "Photos", BuildPhotoLibraryRequest},
        {ScreenID::photoLibraryDenied, "PhotoLibraryDenied", "No photos",
         [](SceneObject* s) {
             BuildDenied<app::Screen_PhotoLibraryDenied>(
                 s, ScreenID::photoLibraryDenied,
                 "Tidewander needs to save the photos you take. Allow it in your settings, then start the app again.");
         }},
        {ScreenID::displayMode, "DisplayMode", "How do you want to explore?", BuildDisplayMode},
        {ScreenID::VRInstructions, "VRInstructions", "Goggles", BuildVRInstructions},
        {ScreenID::loginPage, "LoginPage", "Log in", BuildLogin},
        {ScreenID::newAccount, "NewAccount", "Create an account", BuildCreate},
        {ScreenID::forgotPassword, "ForgotPassword", "Forgot password", BuildForgotPassword},
        {ScreenID::resetPassword, "ResetPassword", "New password", BuildPasswordReset},
        {ScreenID::activationCode, "ActivationCode", "Activate your account", BuildActivation},
        {ScreenID::accountActivated, "AccountActivated", "All set", BuildActivated},
        {ScreenID::junctionPoint, "JunctionPoint", "",
         [](SceneObject* s) { AddBehaviour<app::Screen_JunctionPoint>(s, ScreenID::junctionPoint); }},
        {ScreenID::termsconditions, "TermsConditions", "Terms and conditions", BuildTerms},
    };
    // Screens are filed by ID, so the rows may stand in any order. The panel is complete before it
    // is filed, and none is activated here: which one shows first is left to the controller.
    for (const Entry& entry : entries) {
        SceneObject* screen = AddScreen(column, entry.name, entry.title);
        entry.build(screen);
        put(entry.id, screen);
    }

    // The list is moved into the controller through a callback that refers to the local vector, so
    // the callback has to run before this function returns. Afterwards `screens` is spent and must
    // not be used again.
    return SceneObject::Create("MenuUIController", parent)->AddConfigured<app::MenuUIController>(
        [&screens](app::MenuUIController& controller) { controller.uiScreens = std::move(screens); });
}

}  // namespace content
