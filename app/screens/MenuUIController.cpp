/*
 * Drives the menu by switching entries of one list of screen objects on and off by ScreenID. The
 * start-up path runs from OpeningVideoFinished into ProcessPermissions, which stops at the first
 * unmet requirement and shows its screen; only when none is left does it ask the server for the
 * user record and choose between the welcome, login and display-mode screens. The single and
 * paired toggles touch just the screens they are given, so a full switch goes through
 * SetBaseUIVisibility first.
 */
#include "app/screens/MenuUIController.h"

#include "app/screens/OnboardingScreens.h"
#include "app/server/AccountManager.h"
#include "app/server/ErrorHandler.h"
#include "app/server/TidewanderServer.h"
#include "platform/gallery.h"
#include "platform/mobile.h"

namespace app {

void MenuUIController::OnCreate() {
    MonoSingleton::OnCreate();
    serverObj = engine::SceneObject::FindObjectOfType<TidewanderServer>();
    ToggleAllScreenVisibility(false);
    // The first argument of Register adds the handler when true and removes it when false;
    // OnDestroy passes the same object and method to undo this.
    ErrorHandler::OnAccessExpiredEvent().Register(true, this, &MenuUIController::ShowLoginAfterExpiredAccess);
}

void MenuUIController::OnDestroy() {
    ErrorHandler::OnAccessExpiredEvent().Register(false, this, &MenuUIController::ShowLoginAfterExpiredAccess);
}

void MenuUIController::ToggleAllScreenVisibility(bool suggestedState) {
    for (auto& screen : uiScreens)
        if (screen) screen->SetActive(suggestedState);
}

void MenuUIController::ToggleScreenVisibility(ScreenID screenId, bool suggestedState) {
    ToggleScreenVisibility(GetScreen(screenId), suggestedState);
}

void MenuUIController::ToggleScreenVisibility(ScreenID incomingScreen, ScreenID screenId) {
    ToggleScreenVisibility(incomingScreen, screenId, true);
}

// The first screen gets the opposite state and goes first: with accountWelcome, loginPage and
// true, the welcome screen goes off and the login screen on. Given the same screen twice, the
// second call decides.
void MenuUIController::ToggleScreenVisibility(ScreenID incomingScreen, ScreenID screenId, bool suggestedState) {
    ToggleScreenVisibility(incomingScreen, !suggestedState);
    ToggleScreenVisibility(screenId, suggestedState);
}

void MenuUIController::ToggleScreenVisibility(engine::SceneObject* screenGO, bool suggestedState) {
    if (screenGO) screenGO->SetActive(suggestedState);
}

engine::SceneObject* MenuUIController::GetScreen(ScreenID screenId) const {
    // The unsigned index makes one comparison enough: a value past the end of the list, or a
    // negative one, gives null, which the toggles above ignore.
    const auto index = static_cast<std::size_t>(screenId);
    return index < uiScreens.size() ? uiScreens[index].get() : nullptr;
}

bool MenuUIController::IsScreenActive(ScreenID screenId) const {
    engine::SceneObject* screen = GetScreen(screenId);
    return screen && screen->activeSelf();
}

void MenuUIController::ToggleVantorelLogo(bool suggestedState) {
    engine::SceneObject* background = GetScreen(ScreenID::baseBackground);
    if (!background) return;
    if (auto* screen = background->GetComponent<Screen_Background>()) screen->ToggleVantorelLogo(suggestedState);
}

void MenuUIController::SetBaseUIVisibility() {
    ToggleAllScreenVisibility(false);
    ToggleScreenVisibility(ScreenID::baseBackground, true);
}

void MenuUIController::LoggedOut() {
    SetBaseUIVisibility();
    ToggleScreenVisibility(ScreenID::accountWelcome, true);
}

void MenuUIController::ReturnToDisplayMenu() {
    SetBaseUIVisibility();
    ToggleScreenVisibility(ScreenID::displayMode, true);
}

void MenuUIController::OpeningVideoFinished() {
    ToggleScreenVisibility(ScreenID::baseBackground, true);
    ProcessPermissions();
}

void MenuUIController::ProcessPermissions() {
    if (engine::Settings::GetInt(Screen_PermissionsTermsConditions::kAcceptedTermsSetting, 0) == 0)
        return ToggleScreenVisibility(ScreenID::termsconditions, true);
    if (engine::Settings::GetInt(Screen_PermissionsExplorerCube::kHasCubeSetting, 0) == 0)
        return ToggleScreenVisibility(ScreenID::cubeRequired, true);
    if (!platform::MobilePermissions::Current().HasWebCamAuthorization())
        return ToggleScreenVisibility(ScreenID::cameraAccess, true);
    // Only Denied stops here; any other status, such as ShouldAsk, goes on to the server check.
    if (platform::GallerySaver::Current().CheckPermission() == platform::GalleryPermission::Denied)
        return ToggleScreenVisibility(ScreenID::photoLibraryAccess, true);
    if (serverObj) serverObj->InitServerCredentials();
    IdentifyUserInfo();
}

void MenuUIController::IdentifyUserInfo() {
    engine::Ref<MenuUIController> self(this);
    TidewanderServer::GetUserInfo([self](const platform::HttpResponsePtr&, bool success, const ServerData&,
                                         int errorCode) {
        if (!self) return;
        if (!success) {
            // LoggedOut switches every listed screen off, a login page included, so the 403 step
            // has to come after it.
            self->LoggedOut();
            AccountManager::Instance()->LogOut();
            // The expired-access handling of the other start-up call may have come first.
            if (errorCode == 403) self->ShowLoginAfterExpiredAccess();
            return;
        }
        // A successful answer without a signed-in account keeps the suggested screen, which starts
        // out as accountWelcome.
        if (AccountManager::Instance()->IsLoggedIn()) self->_suggestedNextScreen = ScreenID::displayMode;
        self->ToggleVantorelLogo(false);
        self->ToggleScreenVisibility(self->_suggestedNextScreen, true);
    });
}

void MenuUIController::ShowLoginAfterExpiredAccess() {
    ToggleScreenVisibility(ScreenID::baseBackground, true);
    ToggleScreenVisibility(ScreenID::accountWelcome, ScreenID::loginPage);
}

}  // namespace app
