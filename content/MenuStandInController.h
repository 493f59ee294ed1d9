#pragma once
#include "app/core/ExperienceManager.h"
#include "app/screens/IExperienceControlTypeChooser.h"

namespace content {

// Stands in for the menu world's controller until the menu world is built: it opens and
// closes at once, so the app has a Menu experience to start in. Its first opening runs the
// onboarding screens, as the menu world's opening video does when it ends; the control type
// chosen there is applied at once.
class MenuStandInController : public app::ExperienceManager, public app::IExperienceControlTypeChooser {
public:
    void OpenExperience() override;
    void ChooseExperienceControlType(app::ExperienceControlType controlType) override;

private:
    bool onboardingStarted_ = false;
};

}  // namespace content
