/*
 * Compares the screen orientation with the last one seen at every polling interval and raises one
 * static event, shared by all observers, when they differ.
 */
#include "app/camera/DeviceOrientationObserver.h"

namespace app {

engine::Event<engine::ScreenOrientation>& DeviceOrientationObserver::OnOrientationChanged() {
    static engine::Event<engine::ScreenOrientation> event;
    return event;
}

void DeviceOrientationObserver::OnFirstFrame() {
    orientation_ = engine::Screen::orientation();
    StartRoutine(Poll());
}

engine::Routine DeviceOrientationObserver::Poll() {
    while (true) {
        co_await engine::Seconds{pollingRate};
        const engine::ScreenOrientation now = engine::Screen::orientation();
        if (now == orientation_) continue;
        // Listeners run before the stored value is updated, so Orientation() still returns the old
        // orientation inside them.
        if (!OnOrientationChanged().Empty()) OnOrientationChanged().Invoke(now);
        orientation_ = now;
    }
}

}  // namespace app
