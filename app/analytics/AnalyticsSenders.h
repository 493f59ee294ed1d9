#pragma once
// Components that listen to the app's own events and hand them to the analytics manager.
#include "app/analytics/AnalyticsManager.h"
#include "app/core/Experience.h"
#include "app/experiences/ScreenshotManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"

#include <string>

namespace app {

// The control mode each time it changes. Expects the manager on its own object.
class AnalyticsControlMode : public engine::Component {
public:
    engine::Ref<AnalyticsManager> analyticsManager;

    void OnCreate() override;
    void OnDestroy() override;
    void SendAnalyticsEvent(ExperienceControlType controlType);
};

// The device model, once per installation ("DeviceModelSubmitted").
class AnalyticsDevice : public engine::Component {
public:
    static constexpr const char* kSubmittedKey = "DeviceModelSubmitted";

    engine::Ref<AnalyticsManager> analyticsManager;
    bool deviceSent = false;

    void OnFirstFrame() override;
    bool CheckIfSent();
    void DoDeviceAnalytics();
};

// The experience now current, on every change.
class AnalyticsExperience : public engine::Component {
public:
    engine::Ref<AnalyticsManager> analyticsManager;

    void OnCreate() override;
    void OnDestroy() override;
    void SendAnalyticsEvent();
};

// The experience a button names, each time the button is clicked while this is enabled.
class AnalyticsExperienceButton : public engine::Component {
public:
    engine::Ref<AnalyticsManager> analyticsManager;
    engine::Ref<engine::Button> button;
    std::string experienceName;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void SendAnalyticsEevnt();
};

// How many photos each visit of the photo experience took, sent when the user leaves it.
class AnalyticsPhotos : public engine::Component {
public:
    engine::Ref<AnalyticsManager> analyticsManager;
    engine::Ref<ScreenshotManager> screenshotManager;
    Experience experience = Experience::PhotoOp;
    int photosTaken = 0;

    void OnCreate() override;
    void OnDestroy() override;
    void SendAnalyticsEvent();
    void IncreasePhotoCount() { ++photosTaken; }
};

}  // namespace app
