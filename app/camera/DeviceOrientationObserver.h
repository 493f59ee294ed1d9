#pragma once
// Polls the screen orientation and announces each change.
#include "platform/engine.h"

namespace app {

class DeviceOrientationObserver : public engine::Component {
public:
    static engine::Event<engine::ScreenOrientation>& OnOrientationChanged();

    float pollingRate = 0.5f;  // seconds between reads

    // The last orientation seen.
    engine::ScreenOrientation Orientation() const { return orientation_; }

    void OnFirstFrame() override;

private:
    engine::Routine Poll();

    engine::ScreenOrientation orientation_ = engine::ScreenOrientation::Portrait;
};

}  // namespace app
