#pragma once
// The base of every onboarding screen behaviour: the screen's own id and the controller that
// moves between screens.
#include "app/screens/ScreenID.h"
#include "platform/engine.h"

namespace app {

class MenuUIController;

class Screen_Base : public engine::Component {
public:
    engine::Ref<MenuUIController> menuUIController;
    ScreenID screenIdentifier = ScreenID::baseBackground;

    // Fetches the controller.
    void OnCreate() override;
    void OnEnable() override {}

protected:
    // Hides this screen and shows `next`.
    void MoveTo(ScreenID next);
};

}  // namespace app
