/*
 * Carries the user through the first-run screens: a screen's action does its own step and then
 * hands over to the next screen, through MoveTo or the shared menu controller. The order is terms,
 * cube, camera, photo library and welcome, with a refused permission leading to a screen that ends
 * the app. The display-mode screen then passes the chosen control type to the live menu
 * experience, at once for the phone and only after the instructions are tapped for goggles.
 * Handlers registered in OnEnable are removed in OnDisable, so the two must stay paired.
 */
#include "app/screens/OnboardingScreens.h"

#include "app/core/ExperienceManager.h"
#include "app/gaze/GazeInputManager.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/Screen_AccountDisplay.h"
#include "platform/gallery.h"
#include "platform/mobile.h"

namespace app {

// The cast gives null both when no menu experience is live and when the live one does not
// implement the chooser interface, so callers test the one result.
IExperienceControlTypeChooser* LiveMenuChooser() {
    return dynamic_cast<IExperienceControlTypeChooser*>(ExperienceManager::CheckActiveList(Experience::Menu));
}

void Screen_Background::ToggleVantorelLogo(bool suggestedState) {
    if (vantorelLogo) vantorelLogo->SetActive(suggestedState);
}

// Terms and conditions.

void Screen_PermissionsTermsConditions::OnCreate() {
    Screen_Base::OnCreate();
    if (menuUIController) menuUIController->ToggleVantorelLogo(false);
}

void Screen_PermissionsTermsConditions::OnEnable() { RegisterDelegates(true); }
void Screen_PermissionsTermsConditions::OnDisable() { RegisterDelegates(false); }

void Screen_PermissionsTermsConditions::RegisterDelegates(bool add) {
    if (_acceptTerms)
        _acceptTerms->onClick.Register(add, this, &Screen_PermissionsTermsConditions::AcceptTermsAndConditions);
    if (_visitWebsite) _visitWebsite->onClick.Register(add, this, &Screen_PermissionsTermsConditions::VisitWebsite);
}

void Screen_PermissionsTermsConditions::AcceptTermsAndConditions() {
    // The value 1 is what lets ProcessPermissions pass this screen on later starts; it is stored
    // and flushed before the screen is left.
    engine::Settings::SetInt(kAcceptedTermsSetting, 1);
    engine::Settings::Flush();
    MoveTo(ScreenID::cubeRequired);
}

void Screen_PermissionsTermsConditions::VisitWebsite() { engine::Application::OpenURL(productWebsite); }

// Explorer cube.

void Screen_PermissionsExplorerCube::OnCreate() {
    Screen_Base::OnCreate();
    if (menuUIController) menuUIController->ToggleVantorelLogo(false);
    engine::Settings::SetInt(kHasCubeSetting, 1);
    engine::Settings::Flush();
}

void Screen_PermissionsExplorerCube::OnEnable() {
    if (hasCubeButton) hasCubeButton->onClick.Register(true, this, &Screen_PermissionsExplorerCube::MoveToNextScreen);
}

void Screen_PermissionsExplorerCube::OnDisable() {
    if (hasCubeButton) hasCubeButton->onClick.Register(false, this, &Screen_PermissionsExplorerCube::MoveToNextScreen);
}

// Stores nothing: the flag ProcessPermissions reads was already written in OnCreate.
void Screen_PermissionsExplorerCube::MoveToNextScreen() { MoveTo(ScreenID::cameraAccess); }

// Camera permission.

void Screen_CameraRequest::OnCreate() {
    Screen_Base::OnCreate();
    if (menuUIController) menuUIController->ToggleVantorelLogo(false);
}

void Screen_CameraRequest::RequestCameraAccess() { StartRoutine(RequestCameraAccessRoutine()); }

engine::Routine Screen_CameraRequest::RequestCameraAccessRoutine() {
    platform::MobilePermissions& permissions = platform::MobilePermissions::Current();
    // The request is made only when the permission is missing, and a frame then passes; both paths
    // wait 0.4 seconds before the result is read.
    if (!permissions.HasUserAuthorizedPermission(platform::kCameraPermission)) {
        permissions.RequestUserPermission(platform::kCameraPermission);
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds{0.4f};
    // The next screen is settled before the fade starts, so a permission that changes during the
    // second wait has no effect on it.
    const ScreenID next = platform::MobilePermissions::Current().HasUserAuthorizedPermission(platform::kCameraPermission)
                              ? ScreenID::photoLibraryAccess
                              : ScreenID::cameraDenied;
    if (canvasTweener) canvasTweener->PlayForward();
    if (cameraIconTweener) cameraIconTweener->PlayBackward();
    if (labelTweener) labelTweener->PlayBackward();
    co_await engine::Seconds{0.4f};
    // This screen goes with it: left active, it would sit faded out over the next one's
    // buttons once that one is left in turn.
    MoveTo(next);
}

void Screen_CameraDenied::OpenSettings() { engine::Application::Quit(); }
void Screen_PhotoLibraryDenied::OpenSettings() { engine::Application::Quit(); }

void Screen_PhotoLibraryRequest::RequestLibraryAccess() {
    // The result is used straight away, and only Granted leads on. ProcessPermissions is more
    // lenient: ShouldAsk passes there and fails here.
    const bool granted = platform::GallerySaver::Current().RequestPermission() == platform::GalleryPermission::Granted;
    MoveTo(granted ? ScreenID::accountWelcome : ScreenID::photoLibraryDenied);
}

// Welcome.

void Screen_Welcome_CreateSignIn::CreateAccount() { MoveTo(ScreenID::newAccount); }
void Screen_Welcome_CreateSignIn::SignIn() { MoveTo(ScreenID::loginPage); }

void Screen_Welcome::FadeOut() {
    if (welcomeButtonPositionTweener) welcomeButtonPositionTweener->PlayBackward();
    if (alphaTween) alphaTween->PlayBackward();
    StartRoutine(StartAfterDelay());
}

engine::Routine Screen_Welcome::StartAfterDelay() {
    // The delay counts from the start of the backward tweens, since FadeOut starts them and this
    // routine together.
    co_await engine::Seconds{waitDelay};
    StartExperience();
}

void Screen_Welcome::StartExperience() {
    if (menuUIController) menuUIController->ToggleVantorelLogo(false);
    CheckCameraPermissions();
}

void Screen_Welcome::CheckCameraPermissions() {
    if (!menuUIController) return;
    // Without camera access the welcome screen is swapped for the camera request, whose own path
    // leads on through the photo library.
    if (platform::MobilePermissions::Current().HasWebCamAuthorization())
        MoveTo(ScreenID::displayMode);
    else
        menuUIController->ToggleScreenVisibility(ScreenID::accountWelcome, ScreenID::cameraAccess);
}

// Display mode.

void Screen_DisplayMode::OnCreate() {
    Screen_Base::OnCreate();
    if (menuUIController) menuUIController->ToggleVantorelLogo(false);
}

void Screen_DisplayMode::OnEnable() {
    if (!accountIcon) return;
    // Activated before Initialise runs, and on each enable, so a return to this screen sets the
    // icon up again.
    accountIcon->sceneObject()->SetActive(true);
    accountIcon->Initialise();
}

void Screen_DisplayMode::ChoosePhoneExperience() {
    SetExperienceMode(ExperienceControlType::Phone);
    CloseScreen();
}

void Screen_DisplayMode::ChooseGogglesExperience() {
    SetExperienceMode(ExperienceControlType::Goggles);
    CloseScreen();
}

void Screen_DisplayMode::SetExperienceMode(ExperienceControlType controlType) {
    IExperienceControlTypeChooser* menu = LiveMenuChooser();
    if (!menu) return;
    // Goggles are not passed to the menu yet: the instructions come up first, and
    // Screen_VRInstructions makes the choice when tapped. CloseScreen afterwards hides only the
    // background and this screen, so the instructions stay.
    if (controlType == ExperienceControlType::Goggles) {
        if (menuUIController) menuUIController->ToggleScreenVisibility(ScreenID::VRInstructions, true);
        return;
    }
    menu->ChooseExperienceControlType(ExperienceControlType::Phone);
}

void Screen_DisplayMode::CloseScreen() {
    if (!menuUIController) return;
    menuUIController->ToggleScreenVisibility(ScreenID::baseBackground, false);
    menuUIController->ToggleScreenVisibility(ScreenID::displayMode, false);
}

// Viewer instructions.

void Screen_VRInstructions::ScreenTapped() {
    IExperienceControlTypeChooser* menu = LiveMenuChooser();
    // With no menu to receive the choice the instructions stay up; otherwise the screens close
    // before the experience is told.
    if (!menu) return;
    CloseScreen();
    menu->ChooseExperienceControlType(ExperienceControlType::Goggles);
}

void Screen_VRInstructions::CloseScreen() {
    if (!menuUIController) return;
    menuUIController->ToggleScreenVisibility(ScreenID::baseBackground, false);
    menuUIController->ToggleScreenVisibility(ScreenID::VRInstructions, false);
}

// Junction point.

void Screen_JunctionPoint::OnFirstFrame() { StartExperience(); }

void Screen_JunctionPoint::StartExperience() {
    if (menuUIController) menuUIController->ToggleVantorelLogo(false);
    CheckCameraPermissions();
}

void Screen_JunctionPoint::CheckCameraPermissions() {
    if (!menuUIController) return;
    menuUIController->ToggleScreenVisibility(ScreenID::junctionPoint, false);
    // Off and on again: the off step makes OnEnable of an already active display-mode screen run
    // once more.
    menuUIController->ToggleScreenVisibility(ScreenID::displayMode, false);
    menuUIController->ToggleScreenVisibility(ScreenID::displayMode, true);
}

// AR warning.

void Screen_ARWarning::OnEnable() {
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(false);
    if (blackBackground) blackBackground->SetActive(true);
    if (continueButton) continueButton->onClick.Register(true, this, &Screen_ARWarning::DisableWarningScreen);
}

void Screen_ARWarning::OnDisable() {
    // Undoes OnEnable however the screen is switched off, so gaze input is not left blocked. It
    // sets input to allowed rather than restoring an earlier value.
    if (GazeInputManager::IsAvailable()) GazeInputManager::Instance()->SetAllowInput(true);
    if (blackBackground) blackBackground->SetActive(false);
    if (continueButton) continueButton->onClick.Register(false, this, &Screen_ARWarning::DisableWarningScreen);
}

void Screen_ARWarning::DisableWarningScreen() { sceneObject()->SetActive(false); }

}  // namespace app
