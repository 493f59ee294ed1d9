/*
 * Turns control-mode and experience changes into screen-orientation settings. Both handlers go
 * through ScheduleRotation, which keeps a single delayed call under a shared tween id, and that
 * call runs ApplyOrientation. Listening starts when a pairing has loaded, not at creation.
 */
#include "app/camera/ScreenRotation.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "platform/tween.h"

namespace app {

using engine::ScreenOrientation;
namespace Screen = engine::Screen;

void ScreenRotation::OnPairingLoaded(const LevelPairing&) {
    RegisterDelegates(true);
}

void ScreenRotation::OnDestroy() {
    RegisterDelegates(false);
}

void ScreenRotation::RegisterDelegates(bool register_) {
    if (register_ || BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Register(register_, this,
                                                           &ScreenRotation::ViewModeChanged);
    if (register_ || AppManager::IsAvailable())
        AppManager::Instance()->onExperienceChanged.Register(register_, this,
                                                             &ScreenRotation::ExperienceChanged);
}

void ScreenRotation::ViewModeChanged(ExperienceControlType type) {
    ScheduleRotation(type);
}

void ScreenRotation::ExperienceChanged() {
    ScheduleRotation(BuildSetup::Instance()->controlType());
}

void ScreenRotation::ScheduleRotation(ExperienceControlType type) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    // Killing the pending call restarts the wait: changes at 0 and 0.1 seconds lead to one
    // rotation at about 0.35 seconds.
    tweens.Kill(TWEEN_ID);
    tweens
        .DelayedCall(DELAY,
                     [type] {
                         // The control mode is fixed when the call is scheduled, but the
                         // experience is read when it fires, so the latest one counts. The lambda
                         // does not capture this component and so does not depend on its lifetime.
                         ApplyOrientation(type, AppManager::IsAvailable()
                                                    ? AppManager::Instance()->CurrentExperience()
                                                    : Experience::None);
                     })
        .SetId(TWEEN_ID);
}

void ScreenRotation::ApplyOrientation(ExperienceControlType type, Experience experience) {
    // The autorotation flags outlast a call, so both portrait flags are cleared first. Otherwise
    // Goggles mode could turn to portrait after an experience that had allowed all four
    // directions.
    Screen::SetAutorotateToPortrait(false);
    Screen::SetAutorotateToPortraitUpsideDown(false);
    if (type == ExperienceControlType::Goggles) {
        Screen::SetOrientation(ScreenOrientation::AutoRotation);
        Screen::SetAutorotateToLandscapeLeft(true);
        Screen::SetAutorotateToLandscapeRight(true);
        return;
    }
    switch (experience) {
        case Experience::Anatomy_Humpback:
        case Experience::Natural_Habitat:
        case Experience::Hungry_Hungry_Whale:
        case Experience::Anatomy_Shark:
            Screen::SetOrientation(ScreenOrientation::AutoRotation);
            // This turns back on the portrait directions cleared above.
            Screen::SetAutorotate(true, true, true, true);
            break;
        case Experience::VRVideoPlayer:
        case Experience::PhotoOp:
            // A fixed orientation, so the screen does not follow the device here.
            Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
            break;
        case Experience::None:
        case Experience::Menu:
        case Experience::Quiz:
        case Experience::InitialUI:
            Screen::SetOrientation(ScreenOrientation::Portrait);
            break;
    }
}

}  // namespace app
