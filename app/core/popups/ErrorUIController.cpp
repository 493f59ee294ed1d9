/*
 * Connects the error event to the dialog. An error opens the canvas and sets the text, the entry
 * for its code sets the icon and the button, and the code is stored because the button is pressed
 * later, when the error itself is no longer at hand.
 */
#include "app/core/popups/ErrorUIController.h"

#include "app/server/ErrorHandler.h"

#include <algorithm>

namespace app {

void ErrorUIController::OnEnable() { RegisterDelegates(true); }
// Removed on destruction and not on disabling, so a controller that has been disabled still hears
// of errors.
void ErrorUIController::OnDestroy() { RegisterDelegates(false); }

void ErrorUIController::RegisterDelegates(bool add) {
    ErrorHandler::OnShowErrorEvent().Register(add, this, &ErrorUIController::HandleErrorDialog);
    if (dialogConfirmButton) dialogConfirmButton->onClick.Register(add, this, &ErrorUIController::HandleDismissButton);
}

void ErrorUIController::HandleErrorDialog(int errorCode, std::string errorMessage) {
    // The dialog and its message come before the lookup, so an error whose code has no entry is
    // still shown.
    ShowErrorDialog();
    if (errorDisplayLabel) errorDisplayLabel->text = std::move(errorMessage);
    // The first entry with the code wins; later duplicates are ignored.
    auto entry = std::find_if(errorDisplayInformation.begin(), errorDisplayInformation.end(),
                              [errorCode](const ErrorDialogInformation& e) { return e.errorCode == errorCode; });
    if (entry == errorDisplayInformation.end()) return;
    if (errorImage) {
        errorImage->sprite = entry->errorIcon;
        // Icons may differ in size, so the image is fitted to the new sprite.
        errorImage->SetNativeSize();
    }
    if (dialogConfirmButton) dialogConfirmButton->sceneObject()->SetActive(entry->showContinueButton);
    storedErrorCode = errorCode;
}

void ErrorUIController::HandleDismissButton() {
    // Any code but 410 just closes the dialog. For 410 the store page is opened and the dialog
    // stays up.
    if (storedErrorCode != kUpgradeErrorCode) {
        HideErrorDialog();
        return;
    }
    const std::size_t index = engine::Application::platform() == engine::RuntimePlatform::Android ? 1 : 0;
    // A list with one link serves index 0 only: on Android the index is 1, which is not below 1,
    // so the error is logged.
    if (index < appLinks.size())
        engine::Application::OpenURL(appLinks[index]);
    else
        engine::Log::Error("ErrorUIController: no store address for this platform");
}

void ErrorUIController::ShowErrorDialog() {
    if (uiCanvas) uiCanvas->sceneObject()->SetActive(true);
}

void ErrorUIController::HideErrorDialog() {
    if (uiCanvas) uiCanvas->sceneObject()->SetActive(false);
}

}  // namespace app
