/*
 * Builds the profile interface: a side panel opened by a menu button, and an edit window with four
 * sub-screens in one box. UpdateUserManager receives the sub-screens, which all start inactive,
 * and the forms on them get a link back to it. The panel and the window hold no pointers to each
 * other: the sign-out entry looks the window up when pressed, and its OK button then leads to
 * MenuUIController::LoggedOut. The entry helpers take a panel, a top and a width, so they can fill
 * another panel too.
 */
#include "content/ProfileScreens.h"

#include "app/core/AppBuildSettings.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/ProfileScreens.h"
#include "app/screens/SupportScreens.h"
#include "content/InterfaceParts.h"
#include "content/QuizScene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/leaderboard.h"
#include "platform/shapes.h"

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using namespace screen_colours;
using namespace profile_names;

constexpr float kWindowWidth = 440.f;
constexpr float kWindowHeight = 680.f;
constexpr float kPanelWidth = 320.f;
constexpr float kEntryHeight = 56.f;
// The distance from one entry's top to the next: the height of 56 and a gap of 12. Raise it
// together with kEntryHeight or the entries will touch.
constexpr float kEntryStep = 68.f;

SceneObject* AddCanvas(engine::Transform* parent, const std::string& name, int sortingOrder) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    o->AddComponent<engine::GraphicRaycaster>();
    return o;
}

// A sub-screen of the edit window, covering it, with its title.
SceneObject* AddSubScreen(SceneObject* window, const std::string& name, const std::string& title) {
    // Sub-screens cover the same area, so they start inactive; two shown at once would overlap.
    SceneObject* screen = SceneObject::CreateInactive(name, &window->transform());
    Stretch(screen);
    AddText(screen, "Title", title, -40, {kWindowWidth - 140, 50}, 28);
    return screen;
}

// A switch row: the toggle's face with a check box on the left and its caption.
engine::Toggle* AddToggleRow(SceneObject* screen, const std::string& name, const std::string& caption, float top) {
    SceneObject* row = SceneObject::Create(name, &screen->transform());
    PlaceFromTop(row, top, {340, 44});
    row->AddComponent<platform::RoundedRect>()->color = kQuiet;
    auto* toggle = row->AddComponent<engine::Toggle>();
    // The row is 340 wide, so its left edge is at -170. The box spans -159 to -131, which leaves
    // 11 before it, and the caption is moved right by 50 to make room.
    auto* box = MakePanel<platform::RoundedRect>(row, "Box", {-145, 0}, {28, 28});
    box->color = kField;
    // Box and check ignore taps so that these land on the row itself, where the toggle sits.
    box->raycastTarget = false;
    auto* check = MakePanel<platform::RoundedRect>(box->sceneObject(), "Check", {0, 0}, {16, 16});
    check->color = kButton;
    check->raycastTarget = false;
    // The toggle shows its graphic while it is on and hides it while off, so the check needs no
    // code of its own.
    toggle->graphic = check;
    engine::Text* label = AddCaption(row, caption, 20, Color::White());
    label->alignment = engine::TextAnchor::MiddleLeft;
    engine::InterfaceRect::Of(label->sceneObject())->SetAnchoredPosition({50, 0});
    return toggle;
}

// A group of fields shown by its toggle; it covers the screen, so its fields are placed from
// the screen's top.
SceneObject* AddFieldGroup(SceneObject* screen, const std::string& name) {
    SceneObject* group = SceneObject::Create(name, &screen->transform());
    Stretch(group);
    return group;
}

// Positions are fixed, counted down from the screen's top. The toggles sit 132 apart, each first
// field 52 below its toggle and the second password field 80 below the first. Hiding a group
// leaves its space empty and moves nothing, so a further field means shifting every position after
// it.
app::UpdateUser* BuildUpdateForm(SceneObject* screen) {
    auto* form = screen->AddComponent<app::UpdateUser>();
    form->nameToggle = AddToggleRow(screen, kNameToggle, "Change my name", -90);
    form->nameParent = AddFieldGroup(screen, "NameGroup");
    form->updatedName = AddField(form->nameParent.get(), "UpdatedName", "Your name", -142, engine::InputContentType::Standard,
                                 app::fieldEntryType::minMaxEntry, "Your name takes 2 to 40 characters", 2);
    // The lower limit of 2 is the last argument of AddField, while the upper one is set here. Both
    // appear in the message above and must change with it.
    form->updatedName->maximumEntryLength = 40;
    form->emailToggle = AddToggleRow(screen, kEmailToggle, "Change my e-mail address", -222);
    form->emailParent = AddFieldGroup(screen, "EmailGroup");
    form->updatedEmail = AddField(form->emailParent.get(), "UpdatedEmail", "E-mail address", -274,
                                  engine::InputContentType::EmailAddress, app::fieldEntryType::emailEntry,
                                  "Please enter a valid e-mail address");
    // The form fills these two with the stored values; showing their group must keep them.
    form->updatedName->clearField = false;
    form->updatedEmail->clearField = false;
    form->passwordToggle = AddToggleRow(screen, kPasswordToggle, "Change my password", -354);
    form->passwordParent = AddFieldGroup(screen, "PasswordGroup");
    form->updatedPassword = AddField(form->passwordParent.get(), "UpdatedPassword", "New password (8 characters or more)",
                                     -406, engine::InputContentType::Password, app::fieldEntryType::passwordEntry,
                                     "Passwords take 8 characters or more", 8);
    form->updatedConfirmPassword = AddField(form->passwordParent.get(), "UpdatedConfirmPassword", "New password again",
                                            -486, engine::InputContentType::Password,
                                            app::fieldEntryType::confirmPassEntry, "");
    form->submitButton = AddPillButton(screen, kSubmit, "Save the changes", -590);
    return form;
}

// The field passed in is the new-address field of the edit form, so that form has to be built
// first.
app::UpdateEmailConfirmation* BuildConfirmation(SceneObject* screen, app::Input_Validator* submittedEmail) {
    auto* confirm = screen->AddComponent<app::UpdateEmailConfirmation>();
    AddText(screen, "Body", "We e-mailed a code to your new address. Enter it here to move your account to it.", -90,
            {kWindowWidth - 60, 80}, 18);
    confirm->submittedEmail = submittedEmail;
    confirm->emailField = AddField(screen, "ConfirmEmail", "New e-mail address", -190,
                                   engine::InputContentType::EmailAddress, app::fieldEntryType::emailEntry,
                                   "Please enter a valid e-mail address");
    confirm->codeField = AddField(screen, "ConfirmCode", "Code from the e-mail", -270,
                                  engine::InputContentType::IntegerNumber, app::fieldEntryType::minMaxEntry,
                                  "The code has 6 digits", 6);
    // Together with the minimum of 6 given to AddField this accepts exactly six characters, as the
    // message says.
    confirm->codeField->maximumEntryLength = 6;
    confirm->emailField->clearField = false;  // the screen fills it with the new address when shown
    confirm->developmentCodeNote = AddText(screen, "DevelopmentNote", "", -345, {kWindowWidth - 40, 70}, 15);
    confirm->submitButton = AddPillButton(screen, kConfirmButton, "Confirm", -440);
    return confirm;
}

}  // namespace

// Makes a pill button with a flash overlay and a ProfileButton that drives it, then returns the
// entry's object so that the caller can add the component for its particular action.
SceneObject* AddProfileEntry(SceneObject* panel, const std::string& name, const std::string& caption, float top,
                             float width) {
    engine::Button* button = AddPillButton(panel, name, caption, top, {width, kEntryHeight}, kQuiet);
    SceneObject* entry = button->sceneObject();
    // The flash: a light overlay over the face, faded in and out by the entry.
    SceneObject* flash = SceneObject::Create("Flash", &entry->transform());
    // The overlay is added after the button's own label, so it is drawn over both face and
    // caption.
    Stretch(flash);
    auto* face = flash->AddComponent<platform::RoundedRect>();
    face->color = Color(1.f, 1.f, 1.f, 0.6f);
    // Half the height, 28, rounds the ends fully.
    face->cornerRadius = kEntryHeight * 0.5f;
    face->raycastTarget = false;
    auto* group = flash->AddComponent<engine::InterfaceGroup>();
    group->SetAlpha(0.f);
    // The overlay covers the whole button, so neither it nor its group may catch the tap meant for
    // the button underneath.
    group->SetBlocksRaycasts(false);
    entry->AddConfigured<app::ProfileButton>([&](app::ProfileButton& p) {
        p.button = button;
        p.canvasGroup = group;
        // The label is looked up by name, which relies on AddPillButton calling its label child
        // name + "Label". Change the two together.
        p.label = entry->transform().Find(name + "Label")->sceneObject()->GetComponent<engine::Text>();
        p.flashColor = kSea;
    });
    return entry;
}

// Returns the top for the next entry so that the caller can carry on the column. From -100 the
// four entries are at -100, -168, -236 and -304, and the result is -372.
float AddProfileEntries(SceneObject* panel, float top, float width) {
    // When no settings can be loaded, a default-constructed set is used, so the entries are built
    // either way.
    app::AppBuildSettings settings = app::AppBuildSettings::Load().value_or(app::AppBuildSettings{});
    AddProfileEntry(panel, kEditEntry, "Edit profile", top, width)->AddComponent<app::ProfileEditUser>();
    auto* support = AddProfileEntry(panel, "Support", "Contact support", top - kEntryStep, width)->AddComponent<app::ContactSupport>();
    support->supportEmail = settings.supportEmail;
    support->supportPageURL = settings.supportPageURL;
    AddProfileEntry(panel, "Help", "Help", top - 2 * kEntryStep, width)->AddComponent<app::FAQ>()->faqURL =
        settings.supportPageURL;
    AddProfileEntry(panel, "Privacy", "Privacy", top - 3 * kEntryStep, width)->AddComponent<app::Privacy>();
    return top - 4 * kEntryStep;
}

// The canvas stays active and only the window under it is switched on and off. Order 20 puts it
// above the profile panel's canvas at 5. The screens argument may be null, in which case OK gets
// no listener from here.
app::UpdateUserManager* BuildProfileEditWindow(engine::Transform* parent, app::MenuUIController* screens) {
    SceneObject* canvas = AddCanvas(parent, "ProfileEditCanvas", 20);
    SceneObject* window = SceneObject::CreateInactive(kWindow, &canvas->transform());
    Stretch(window);
    window->AddComponent<engine::Image>()->color = Color(0.f, 0.f, 0.f, 0.6f);  // dims and blocks what is behind
    SceneObject* box = MakePanel<platform::RoundedRect>(window, "EditUserPanel", {0, 0}, {kWindowWidth, kWindowHeight})
                           ->sceneObject();
    auto* boxFace = box->GetComponent<platform::RoundedRect>();
    boxFace->color = kPanel;
    boxFace->cornerRadius = 24;

    SceneObject* update = AddSubScreen(box, "UpdateUserScreen", "Edit your profile");
    app::UpdateUser* form = BuildUpdateForm(update);
    SceneObject* confirm = AddSubScreen(box, "ConfirmEmailScreen", "Confirm your new address");
    // The confirmation reads the address from the edit form's own field, so the two screens share
    // it without a copy being passed along.
    app::UpdateEmailConfirmation* confirmation = BuildConfirmation(confirm, form->updatedEmail.get());
    SceneObject* success = AddSubScreen(box, "UpdateSuccessScreen", "All saved");
    AddText(success, "Body", "Your profile is up to date.", -160, {kWindowWidth - 60, 80}, 22);
    engine::Button* done = AddPillButton(success, kDone, "Done", -330);
    SceneObject* signedOut = AddSubScreen(box, "SignedOutScreen", "Sign out");
    AddText(signedOut, "Body", "You are signing out of Tidewander. Sign in again at any time to carry on.", -140,
            {kWindowWidth - 60, 100}, 20);
    engine::Button* ok = AddPillButton(signedOut, kSignOutOk, "OK", -330);

    // The button belongs to the box and is added after the sub-screens, so it serves all four and
    // lies on top of them, where it can be tapped.
    engine::Button* close = AddPillButton(box, kClose, "Close", -12, {100, 40}, kQuiet);
    // This overrides the centred place from AddPillButton. The centre moves to 220 - 64 = 156, so
    // the button, 100 wide, ends at 206, 14 inside the box's right edge.
    engine::InterfaceRect::Of(close->sceneObject())->SetAnchoredPosition({kWindowWidth / 2 - 64, -32});

    auto* manager = window->AddConfigured<app::UpdateUserManager>([&](app::UpdateUserManager& m) {
        m.updateScreen = update;
        m.confirmCodeScreen = confirm;
        m.successScreen = success;
        m.loggedOutScreen = signedOut;
        // The Done button of the success screen counts as a second close button, so it needs no
        // listener here.
        m.closeButtons = {close, done};
    });
    // Both forms exist before the manager does, because the manager is given their screens. Their
    // links back are therefore set here.
    form->updateUserManager = manager;
    confirmation->updateUserManager = manager;
    signedOut->AddConfigured<app::UpdateUserLoggedOut>([&](app::UpdateUserLoggedOut& l) {
        l.backButton = close->sceneObject();
        l.okButton = ok;
        l.updateUser = form;
        l.emailConfirmation = confirmation;
        l.updateUserManager = manager;
    });
    // Signed out, the onboarding screens take over again from the welcome screen.
    if (screens) ok->onClick.Add(screens, &app::MenuUIController::LoggedOut);
    return manager;
}

app::ToggleProfile* BuildProfilePanel(engine::Transform* parent) {
    SceneObject* canvas = AddCanvas(parent, "ProfilePanelCanvas", 5);

    SceneObject* dim = SceneObject::Create("ProfileBackground", &canvas->transform());
    Stretch(dim);
    dim->AddComponent<engine::Image>()->color = Color(0.f, 0.f, 0.f, 0.55f);
    auto* dimGroup = dim->AddComponent<engine::InterfaceGroup>();
    dimGroup->SetAlpha(0.f);  // closed: clear, and letting every tap through
    dimGroup->SetInteractable(false);
    dimGroup->SetBlocksRaycasts(false);
    // A tap beside the panel arrives at this button, which is handed over as backgroundButton.
    // While its group is not interactable the button is dead, so a closed panel leaves the screen
    // behind it usable.
    auto* dimButton = dim->AddComponent<engine::Button>();

    SceneObject* panel = SceneObject::Create(kSidePanel, &canvas->transform());
    auto* panelRect = engine::InterfaceRect::Of(panel);
    // The anchors hold the panel to the left edge over the full height, so the size delta gives
    // the width directly and adds nothing to the height.
    panelRect->SetAnchorMin({0.f, 0.f});
    panelRect->SetAnchorMax({0.f, 1.f});
    panelRect->SetPivot({0.f, 0.5f});
    panelRect->SetSizeDelta({kPanelWidth, 0.f});
    // With the pivot on the left side, x is the panel's left edge. At -330 its right edge is at
    // -10, just out of view. The same value is given to ToggleProfile below as the start position,
    // and the two must agree.
    panelRect->SetAnchoredPosition({-kPanelWidth - 10.f, 0.f});
    panel->AddComponent<engine::Image>()->color = kSea;
    float next = AddProfileEntries(panel, -100, kPanelWidth - 40);
    SceneObject* boards = AddProfileEntry(panel, kLeaderboardsEntry, "Leaderboards", next, kPanelWidth - 40);
    boards->AddComponent<app::HideIfNotLoggedIn>();
    boards->GetComponent<app::ProfileButton>()->onButtonClick.Add(
        boards, [] { platform::Leaderboards::Current().ShowAllLeaderboards(); });
    // The sign-out entry goes one step below the leaderboards. It is a plain pill button without a
    // ProfileButton, so it does not flash.
    engine::Button* signOut = AddPillButton(panel, kSignOutEntry, "Sign out", next - kEntryStep, {kPanelWidth - 40, kEntryHeight});
    // Signing out asks first, in the edit window, which may live in another scene.
    signOut->onClick.Add(signOut, [] {
        // The argument true includes inactive objects. The window is created inactive, so the
        // search would miss it otherwise. When no window exists, the press does nothing.
        auto* window = SceneObject::FindObjectOfType<app::UpdateUserManager>(true);
        if (!window) return;
        // The window has to be active before its sign-out screen can be seen, as a child stays
        // hidden under an inactive parent.
        window->sceneObject()->SetActive(true);
        window->DisplayLoggedOutScreen();
    });
    BuildLeaderboardCanvas(parent);

    // The menu button at the top left, over the panel; it widens into the panel's header.
    engine::Button* burger = AddPillButton(canvas, kMenuButton, "Profile", 0, {110, kEntryHeight}, kQuiet);
    auto* burgerRect = engine::InterfaceRect::Of(burger->sceneObject());
    burgerRect->SetAnchorMin({0.f, 1.f});
    burgerRect->SetAnchorMax({0.f, 1.f});
    // With the pivot in the top left corner, a change of width moves only the right edge, so the
    // button keeps its place while it widens.
    burgerRect->SetPivot({0.f, 1.f});
    burgerRect->SetAnchoredPosition({12.f, -12.f});

    return canvas->AddConfigured<app::ToggleProfile>([&](app::ToggleProfile& t) {
        t.burgerButton = burger;
        t.backgroundButton = dimButton;
        t.logoutButton = signOut;
        t.menuSprite = burgerRect;
        t.blackBackground = dimGroup;
        t.profilePanel = panelRect;
        // This repeats the width given to AddPillButton above; a different value would make the
        // button jump when the animation starts.
        t.menuSpriteStartSize = 110.f;
        // The full width is 320 - 24 = 296. Starting at 12, the button then ends at 308, which
        // leaves the same margin of 12 on both sides of the open panel.
        t.menuSpriteFullSize = kPanelWidth - 24.f;
        t.profilePanelStartXPos = -kPanelWidth - 10.f;
    });
}

}  // namespace content
