/*
 * Applies the build's settings at creation, then checks for the quit key on each frame. Control
 * mode changes pass through SetControlType, which stores the value before raising the event, so a
 * listener that reads the mode back sees the new one.
 */
#include "app/core/BuildSetup.h"

#include <fmt/format.h>

namespace app {

void BuildSetup::OnCreate() {
    MonoSingleton::OnCreate();
    if (clearStoredSettings) engine::Settings::DeleteAll();
    if ((releaseType == ReleaseType::Published || releaseType == ReleaseType::Recording) && frameRateMonitor) {
        frameRateMonitor->SetEnabled(false);
        frameRateMonitor->sceneObject()->SetActive(false);
    }
    engine::Application::SetTargetFrameRate(targetFrameRate);
    if (resolutionScaleFactor != 1.0f) {
        // Both sizes are read before SetSize changes them. At a factor of 0.5, a 1920 by 1080
        // screen becomes 960 by 540; the casts drop any fraction.
        const int width = static_cast<int>(resolutionScaleFactor * static_cast<float>(engine::Screen::width()));
        const int height = static_cast<int>(resolutionScaleFactor * static_cast<float>(engine::Screen::height()));
        engine::Screen::SetSize(width, height);
    }
    if (versionLabel) {
        versionLabel->text = VersionText();
        versionLabel->sceneObject()->SetActive(releaseType != ReleaseType::Published);
    }
}

void BuildSetup::OnFrame() {
    if (applicationQuitKey != engine::KeyCode::None && engine::Input::GetKeyDown(applicationQuitKey))
        engine::Application::Quit();
}

void BuildSetup::SetControlType(ExperienceControlType value) {
    if (value == m_ControlType) return;
    m_ControlType = value;
    OnViewModeChanged.Invoke(value);
}

std::string BuildSetup::VersionText() const {
    return fmt::format("{} v{}, ({})", engine::Application::productName(), engine::Application::version(),
                       ReleaseTypeName(releaseType));
}

}  // namespace app
