/*
 * Gives each kind of usage event a fixed name and passes it with its value to Send, the common
 * gate to the service. Creation sets the collector address before deciding whether to switch the
 * service off. Send asks for the service's state on every call, so an event raised while it is off
 * is neither logged nor kept for later.
 */
#include "app/analytics/AnalyticsManager.h"

namespace app {

void AnalyticsManager::OnCreate() {
    // Settings given by the scene win. If loading yields none either, the address and the
    // service's state stay as they were.
    if (!buildSettings) buildSettings = AppBuildSettings::Load();
    if (buildSettings) platform::AnalyticsService::Current().SetCollectorUrl(buildSettings->analyticsCollectorURL);
    DisableAnalyticsCompletely();
}

void AnalyticsManager::DisableAnalyticsCompletely() {
    if (!buildSettings || !buildSettings->IsDevBuild()) return;
    auto& service = platform::AnalyticsService::Current();
    service.SetEnabled(false);
    service.SetDeviceStatsEnabled(false);
    service.SetPerformanceReportingEnabled(false);
}

void AnalyticsManager::SetCustomEventParams(std::string eventId, std::string eventValue) {
    // The container is a member reused between events; without the clear, earlier parameters would
    // go out with this one.
    customEventParams.clear();
    customEventParams.emplace(std::move(eventId), std::move(eventValue));
}

void AnalyticsManager::Send(const char* eventName, const char* logLine, std::string_view value) {
    auto& service = platform::AnalyticsService::Current();
    if (!service.enabled()) return;
    engine::Log::Info("{}", logLine);
    SetCustomEventParams(eventName, std::string(value));
    service.CustomEvent(eventName, customEventParams);
}

void AnalyticsManager::ControlModeChanged(std::string_view controlMode) {
    Send("controlmode_set_to", "sending mode change", controlMode);
}

void AnalyticsManager::DeviceModel(std::string_view device) {
    Send("device_model", "Sending device model", device);
}

void AnalyticsManager::ExperienceChanged(std::string_view currentExperience) {
    Send("experience_changed", "sending exp change", currentExperience);
}

void AnalyticsManager::ExperienceSelected(std::string_view experienceName) {
    Send("experience_selected", "sending exp select", experienceName);
}

void AnalyticsManager::SendPhotosTakenCount(std::string_view photosCount) {
    Send("photos_count", "sending photos count", photosCount);
}

}  // namespace app
