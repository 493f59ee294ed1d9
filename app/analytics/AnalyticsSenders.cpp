/*
 * Forwards things that happen in the app to the analytics manager, which each component looks up
 * at start-up; without one, values are dropped. Handlers added to the app's long-lived objects at
 * creation are removed at destruction, and the button's handler follows enabling and disabling.
 * The device sender waits for no event, and the photo sender adds up a count between experience
 * changes.
 */
#include "app/analytics/AnalyticsSenders.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"

namespace app {
namespace {

// The manager on the sender's own object, else the first one in the loaded scenes.
AnalyticsManager* FindManager(const engine::Component& sender) {
    // A manager on the same object takes precedence, so the scene search runs only when there is
    // none.
    if (auto* own = sender.GetComponent<AnalyticsManager>()) return own;
    return engine::SceneObject::FindObjectOfType<AnalyticsManager>();
}

}  // namespace

void AnalyticsControlMode::OnCreate() {
    analyticsManager = GetComponent<AnalyticsManager>();
    if (BuildSetup* build = BuildSetup::Instance())
        build->OnViewModeChanged.Add(this, &AnalyticsControlMode::SendAnalyticsEvent);
}

void AnalyticsControlMode::OnDestroy() {
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(this, &AnalyticsControlMode::SendAnalyticsEvent);
}

void AnalyticsControlMode::SendAnalyticsEvent(ExperienceControlType controlType) {
    if (analyticsManager) analyticsManager->ControlModeChanged(ControlTypeName(controlType));
}

void AnalyticsDevice::OnFirstFrame() {
    analyticsManager = FindManager(*this);
    deviceSent = CheckIfSent();
    DoDeviceAnalytics();
}

bool AnalyticsDevice::CheckIfSent() { return engine::Settings::GetInt(kSubmittedKey) == 1; }

void AnalyticsDevice::DoDeviceAnalytics() {
    // A run that starts with the mark already stored removes the component at once; the run that
    // stores it keeps the component, with deviceSent set.
    if (deviceSent) {
        engine::Destroy(this);
        return;
    }
    if (analyticsManager) analyticsManager->DeviceModel(platform::AnalyticsService::DeviceModel());
    // Stored whether or not the service was on: the model is offered once per installation.
    engine::Settings::SetInt(kSubmittedKey, 1);
    engine::Settings::Flush();
    deviceSent = true;
}

void AnalyticsExperience::OnCreate() {
    analyticsManager = FindManager(*this);
    if (AppManager* apps = AppManager::Instance())
        apps->onExperienceChanged.Add(this, &AnalyticsExperience::SendAnalyticsEvent);
}

void AnalyticsExperience::OnDestroy() {
    if (AppManager::IsAvailable())
        AppManager::Instance()->onExperienceChanged.Remove(this, &AnalyticsExperience::SendAnalyticsEvent);
}

void AnalyticsExperience::SendAnalyticsEvent() {
    // The event carries no argument, so the new experience is read back from the app manager.
    if (!analyticsManager || !AppManager::IsAvailable()) return;
    analyticsManager->ExperienceChanged(ExperienceName(AppManager::Instance()->CurrentExperience()));
}

void AnalyticsExperienceButton::OnCreate() {
    analyticsManager = engine::SceneObject::FindObjectOfType<AnalyticsManager>();
    button = GetComponent<engine::Button>();
}

void AnalyticsExperienceButton::OnEnable() {
    // Paired with the removal in OnDisable, so switching the component off and on does not leave
    // the handler registered twice.
    if (button) button->onClick.Add(this, &AnalyticsExperienceButton::SendAnalyticsEevnt);
}

void AnalyticsExperienceButton::OnDisable() {
    if (button) button->onClick.Remove(this, &AnalyticsExperienceButton::SendAnalyticsEevnt);
}

void AnalyticsExperienceButton::SendAnalyticsEevnt() {
    if (analyticsManager) analyticsManager->ExperienceSelected(experienceName);
}

void AnalyticsPhotos::OnCreate() {
    analyticsManager = FindManager(*this);
    if (AppManager* apps = AppManager::Instance())
        apps->onExperienceChanged.Add(this, &AnalyticsPhotos::SendAnalyticsEvent);
}

void AnalyticsPhotos::OnDestroy() {
    if (AppManager::IsAvailable())
        AppManager::Instance()->onExperienceChanged.Remove(this, &AnalyticsPhotos::SendAnalyticsEvent);
    // The object can be destroyed in the middle of a visit, while the photo handler is still
    // registered.
    if (screenshotManager) screenshotManager->onPhotoTaken.Remove(this, &AnalyticsPhotos::IncreasePhotoCount);
}

// Handles every experience change as either an arrival or a departure. Arrival starts the
// counting; departure stops it, sends the total and resets it. Three photos in a visit give one
// event with "3", and a visit without photos sends nothing.
void AnalyticsPhotos::SendAnalyticsEvent() {
    // Searched again at each change until one is found, since the screenshot manager may not be
    // loaded yet when this component is created.
    if (!screenshotManager) screenshotManager = engine::SceneObject::FindObjectOfType<ScreenshotManager>(true);
    const bool visiting = AppManager::IsAvailable() && AppManager::Instance()->CurrentExperience() == experience;
    if (screenshotManager) screenshotManager->onPhotoTaken.Register(visiting, this, &AnalyticsPhotos::IncreasePhotoCount);
    if (visiting) return;
    if (photosTaken > 0 && analyticsManager) analyticsManager->SendPhotosTakenCount(std::to_string(photosTaken));
    photosTaken = 0;
}

}  // namespace app
