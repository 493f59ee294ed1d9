#pragma once
#include "app/core/Experience.h"
#include "app/core/ExperienceManager.h"

namespace content {

// Stands in for the menu world's controller until the menu world is built: it opens and
// closes at once, so the app has a Menu experience to start in. While open it uses the rig's
// normal camera and shows the mini menu and the reticle (again after every control-mode
// change, which hides the reticle).
class MenuStandInController : public app::ExperienceManager {
public:
    void OpenExperience() override;
    void CloseExperience() override;

    void OnDestroy() override;

private:
    void ViewModeChanged(app::ExperienceControlType controlType);
    void ShowMenuInterface();
};

}  // namespace content
