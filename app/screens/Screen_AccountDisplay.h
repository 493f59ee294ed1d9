#pragma once
// The account badge on the display-mode screen: "Hi <name>", the e-mail address, and a bubble
// with the sign-out button that slides in and out.
#include "app/screens/Screen_Base.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

#include <string_view>

namespace app {

class Screen_AccountDisplay : public Screen_Base {
public:
    engine::Ref<engine::SceneObject> accountPanel;  // the bubble
    engine::Ref<engine::Text> labelAccountName;
    engine::Ref<engine::Text> labelEmailAccount;
    engine::Ref<engine::InterfaceGroup> canvasGroup;
    engine::Ref<engine::InterfaceRect> rectToMove;
    float YPos = 0.f;
    float YstartPos = -150.f;
    float tweenDuration = 0.3f;

    bool CallOutVisibility() const { return callOutVisibility; }
    // Also shows the bubble at once, or hides it once the slide is over.
    void SetCallOutVisibility(bool visible);

    void Initialise();
    void SetNameDisplay(std::string_view inputName);
    void SetEmailDisplay(std::string_view email);
    void ToggleCallOutVisibility();
    void SignOut();

private:
    bool callOutVisibility = false;
};

}  // namespace app
