#pragma once
// Owns the list of onboarding screens, indexed by ScreenID, and switches them on and off; runs
// the start-up decision after the opening video.
#include "VantorelUtils/MonoSingleton.h"
#include "app/screens/ScreenID.h"
#include "app/server/ServerRecords.h"

#include <vector>

namespace app {

class TidewanderServer;

class MenuUIController : public Vantorel::Utils::MonoSingleton<MenuUIController> {
public:
    std::vector<engine::Ref<engine::SceneObject>> uiScreens;  // one entry per ScreenID value
    engine::Ref<TidewanderServer> serverObj;
    ScreenID _suggestedNextScreen = ScreenID::accountWelcome;

    // Finds the server object, then hides every screen.
    void OnCreate() override;
    void OnDestroy() override;

    void ToggleAllScreenVisibility(bool suggestedState);
    void ToggleScreenVisibility(ScreenID screenId, bool suggestedState);
    void ToggleScreenVisibility(ScreenID incomingScreen, ScreenID screenId);
    // `incomingScreen` to the opposite of `suggestedState`, then `screenId` to it.
    void ToggleScreenVisibility(ScreenID incomingScreen, ScreenID screenId, bool suggestedState);
    void ToggleScreenVisibility(engine::SceneObject* screenGO, bool suggestedState);
    // The screen object at an index, or null.
    engine::SceneObject* GetScreen(ScreenID screenId) const;
    bool IsScreenActive(ScreenID screenId) const;

    void ToggleVantorelLogo(bool suggestedState);
    void SetBaseUIVisibility();
    void LoggedOut();
    void ReturnToDisplayMenu();
    void OpeningVideoFinished();

    // The start-up decision: terms, cube, camera, gallery, then the server check.
    void ProcessPermissions();
    // Reads the user record and shows the welcome or the display-mode screen.
    void IdentifyUserInfo();

private:
    // The expired-access handling's last step: from the welcome screen to the login screen.
    void ShowLoginAfterExpiredAccess();
};

}  // namespace app
