#pragma once
// Opens the global pop-ups: templates registered under `popUpFolder`, instantiated on demand
// into one canvas over everything, which is shown exactly while a pop-up is open.
#include "VantorelUtils/MonoSingleton.h"
#include "app/core/popups/PopUp.h"
#include "platform/engine/ui/Canvas.h"

#include <string>
#include <vector>

namespace app {

class GlobalPopUpManager : public Vantorel::Utils::MonoSingleton<GlobalPopUpManager> {
public:
    static constexpr const char* kUpgradePopUp = "Upgrade Pop Up";
    static constexpr const char* kInternetConnectionPopUp = "Internet Connection Pop Up";

    std::string popUpFolder = "GlobalPopUps";
    engine::Ref<engine::Canvas> popUpCanvas;
    std::vector<engine::Ref<PopUp>> currentPopUps;  // in opening order

    // The opened pop-up, or empty (with a development-build error line) when the template is
    // missing, cannot be instantiated or holds no pop-up. `openJsonData` is not forwarded.
    PopUp* OpenPopUp(const std::string& popUp, const std::string& openJsonData);
    void ClosePopUp(PopUp* popUp, const std::string& closeJsonData);
    // Under the pop-up canvas with an identity local pose.
    void SocketPopUp(engine::Transform& popUp);

    void OnCreate() override;

private:
    void SetCanvasActive(bool active);
};

}  // namespace app
