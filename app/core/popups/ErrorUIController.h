#pragma once
// The server-error dialog: shows the message of every failed server call that the error
// handling reports, with the icon and continue button its code's entry chooses. For the
// upgrade error (410) the continue button opens the store page instead of closing.
#include "platform/engine.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

struct ErrorDialogInformation {
    int errorCode = 0;
    std::shared_ptr<engine::Sprite> errorIcon;
    bool showContinueButton = false;
};

class ErrorUIController : public engine::Component {
public:
    static constexpr int kUpgradeErrorCode = 410;

    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::Image> errorImage;
    engine::Ref<engine::Text> errorDisplayLabel;
    engine::Ref<engine::Button> dialogConfirmButton;
    std::vector<ErrorDialogInformation> errorDisplayInformation;
    std::vector<std::string> appLinks;  // store pages: index 1 on Android, 0 elsewhere
    int storedErrorCode = 0;

    void HandleErrorDialog(int errorCode, std::string errorMessage);
    void HandleDismissButton();
    void ShowErrorDialog();
    void HideErrorDialog();

    void OnEnable() override;
    void OnDestroy() override;

private:
    void RegisterDelegates(bool add);
};

}  // namespace app
