#pragma once
// The screen-orientation rules: Goggles mode turns between the two landscapes; Phone mode
// depends on the open experience. Applied a quarter second after the latest change, so
// that a burst of changes turns the screen once.
#include "app/core/Experience.h"
#include "app/core/IPairingLoadedHandler.h"
#include "platform/engine.h"

namespace app {

class ScreenRotation : public engine::Component, public IPairingLoadedHandler {
public:
    static constexpr const char* TWEEN_ID = "screenrotation";
    static constexpr float DELAY = 0.25f;

    // The rules for `type` and the open experience, at once.
    static void ApplyOrientation(ExperienceControlType type, Experience experience);

    void OnPairingLoaded(const LevelPairing& level) override;
    void OnDestroy() override;

private:
    void RegisterDelegates(bool register_);
    void ViewModeChanged(ExperienceControlType type);
    void ExperienceChanged();
    void ScheduleRotation(ExperienceControlType type);
};

}  // namespace app
