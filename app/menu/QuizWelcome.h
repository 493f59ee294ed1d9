#pragma once
// The welcome message shown when the menu switches to the quiz selection: in Phone mode only
// the first time (remembered across runs under SEEN_SETTING, read when created), in Goggles
// mode every time. While it shows, the camera rig's canvases are off and the reticle is shown; a
// dismiss button, or leaving Goggles mode, brings the scan canvas back.
#include "app/camera/CameraRigCanvasController.h"
#include "app/camera/ViewerReturnListener.h"
#include "app/core/Experience.h"
#include "app/menu/ExperienceLoadQuizMenu.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"

#include <vector>

namespace app {

class QuizWelcome : public engine::Component {
public:
    static constexpr const char* SEEN_SETTING = "SeenQuizWelcome";

    engine::Ref<engine::SceneObject> phoneUI;
    engine::Ref<engine::SceneObject> vrUI;
    std::vector<engine::Ref<engine::Button>> buttons;  // each dismisses the message
    engine::Ref<engine::SceneObject> quizButtons;       // the quiz selection's buttons
    engine::Ref<ExperienceLoadQuizMenu> menuSwitcher;   // on the same object
    engine::Ref<CameraRigCanvasController> cameraRigCanvasController;  // found when created
    engine::Ref<ViewerReturnListener> vrReturnListener;                // found when created
    bool alreadySeen = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe(bool add);
    void ControlTypeChanged(ExperienceControlType type);
    void DisplayMessage();
    void Dismiss();
};

}  // namespace app
