#pragma once
// Sends the app's usage events to the analytics service: one parameter per event, named like
// the event. In development builds the service is switched off when the manager is created.
#include "app/core/AppBuildSettings.h"
#include "platform/analytics.h"
#include "platform/engine.h"

#include <optional>
#include <string>
#include <string_view>

namespace app {

class AnalyticsManager : public engine::Component {
public:
    // The build settings asset; loaded when the manager is created if the scene gave none.
    std::optional<AppBuildSettings> buildSettings;
    // Refilled for every event.
    platform::AnalyticsParameters customEventParams;

    void OnCreate() override;

    // In a development build: collection, device statistics and performance reporting off.
    void DisableAnalyticsCompletely();
    void SetCustomEventParams(std::string eventId, std::string eventValue);

    void ControlModeChanged(std::string_view controlMode);
    void DeviceModel(std::string_view device);
    void ExperienceChanged(std::string_view currentExperience);
    void ExperienceSelected(std::string_view experienceName);
    void SendPhotosTakenCount(std::string_view photosCount);

private:
    void Send(const char* eventName, const char* logLine, std::string_view value);
};

}  // namespace app
