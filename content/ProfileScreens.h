#pragma once
// The profile interface: the side panel that slides in over the menu, its entries (which the
// account badge's bubble shares), and the window in which the signed-in user edits their
// name, e-mail address and password.
#include "platform/engine.h"

#include <string>

namespace app {
class MenuUIController;
class ToggleProfile;
class UpdateUserManager;
}  // namespace app

namespace content {

// Object names a script or a test reaches the profile interface by.
namespace profile_names {
inline constexpr const char* kMenuButton = "ProfileMenuButton";
inline constexpr const char* kSidePanel = "ProfilePanel";
inline constexpr const char* kEditEntry = "EditProfile";
inline constexpr const char* kSignOutEntry = "ProfileSignOut";
inline constexpr const char* kLeaderboardsEntry = "Leaderboards";
inline constexpr const char* kWindow = "EditUserWindow";
inline constexpr const char* kNameToggle = "ChangeNameToggle";
inline constexpr const char* kEmailToggle = "ChangeEmailToggle";
inline constexpr const char* kPasswordToggle = "ChangePasswordToggle";
inline constexpr const char* kSubmit = "SaveProfileChanges";
inline constexpr const char* kConfirmButton = "ConfirmEmailChange";
inline constexpr const char* kDone = "ProfileDone";
inline constexpr const char* kClose = "CloseEditUser";
inline constexpr const char* kSignOutOk = "SignOutOK";
}  // namespace profile_names

// A side-panel entry: a pill button that flashes when pressed (its ProfileButton raises the
// entry's action once the flash is over).
engine::SceneObject* AddProfileEntry(engine::SceneObject* panel, const std::string& name, const std::string& caption,
                                     float top, float width);
// The edit-profile, support, help and privacy entries, from `top` down; returns the top of
// the next free row.
float AddProfileEntries(engine::SceneObject* panel, float top, float width);

// The edit window on its own canvas above the onboarding screens, hidden until an entry opens
// it; signing out from it returns `screens` to the welcome screen.
app::UpdateUserManager* BuildProfileEditWindow(engine::Transform* parent, app::MenuUIController* screens);
// The side panel, its menu button at the top left and the leaderboards it can show.
app::ToggleProfile* BuildProfilePanel(engine::Transform* parent);

}  // namespace content
