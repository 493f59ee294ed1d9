#pragma once
// The build-wide settings object: clears stored settings when asked, applies the frame rate
// and resolution, shows the version line, quits on the configured key, and holds the control
// mode (Phone or Goggles), announcing each change.
#include "VantorelUtils/MonoSingleton.h"
#include "app/core/Experience.h"
#include "platform/engine/ui/Text.h"
#include "platform/fps_monitor.h"

#include <string>

namespace app {

class BuildSetup : public Vantorel::Utils::MonoSingleton<BuildSetup> {
public:
    ReleaseType releaseType = ReleaseType::None;
    int targetFrameRate = 60;
    float resolutionScaleFactor = 1.0f;
    engine::KeyCode applicationQuitKey = engine::KeyCode::None;
    bool clearStoredSettings = false;
    // The frame-rate overlay; switched off in published and recording builds.
    engine::Ref<platform::FpsMonitor> frameRateMonitor;
    // Shows the version line; its object is active unless the build is published.
    engine::Ref<engine::Text> versionLabel;
    ExperienceControlType m_ControlType = ExperienceControlType::Phone;

    // Raised with the new mode whenever it changes.
    engine::Event<ExperienceControlType> OnViewModeChanged;

    ExperienceControlType controlType() const { return m_ControlType; }
    // The mode of the build settings in the scenes; Phone when there are none.
    static ExperienceControlType CurrentControlType() {
        BuildSetup* build = Existing();
        return build ? build->controlType() : ExperienceControlType::Phone;
    }
    // An equal value raises nothing.
    void SetControlType(ExperienceControlType value);

    // "<product> v<version>, (<release>)", as the platform reports the installed app.
    std::string VersionText() const;
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace app
