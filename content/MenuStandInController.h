#pragma once
#include "app/core/Experience.h"
#include "app/core/ExperienceManager.h"
#include "app/screens/IExperienceControlTypeChooser.h"
#include "platform/ar.h"

namespace content {

// Stands in for the menu world's controller until the menu world is built: it opens and
// closes at once, so the app has a Menu experience to start in. Its first opening runs the
// onboarding screens, as the menu world's opening video does when it ends; the control type
// chosen there starts the world. While open it tracks the cube with the AR camera: its world
// stands on the cube while the cube is seen, and the scan prompt asks for the cube while it
// is not. It also shows the mini menu and the reticle, for the row of dwell buttons in front
// of the camera (again after every control-mode change, which hides the reticle).
class MenuStandInController : public app::ExperienceManager, public app::IExperienceControlTypeChooser {
public:
    engine::Ref<ar::TrackableEventHandler> cubeHandler;  // on the cube target
    engine::Ref<engine::SceneObject> world;              // under the cube target
    engine::Ref<engine::SceneObject> shownWhileOpen;     // the stand-in's own buttons

    void OnCreate() override;
    void OnDestroy() override;
    void OpenExperience() override;
    void CleanupExperience() override;
    void CloseExperience() override;
    void ChooseExperienceControlType(app::ExperienceControlType controlType) override;

private:
    void StartWorld();
    void ShowWorld(bool shown);
    void ViewModeChanged(app::ExperienceControlType controlType);
    void ShowMenuInterface();
    void RegisterViewModeChanges(bool add);

    bool onboardingStarted_ = false;
};

}  // namespace content
