/*
 * Names a capture after the local time and requests it from a routine that then lasts until the
 * end of the frame.
 */
#include "app/experiences/TakeScreenshot.h"

#include "platform/engine/render/ScreenCapture.h"

#include <chrono>

namespace app {

std::string TakeScreenshot::FileName(const std::tm& localTime) {
    char stamp[32];
    // The stamp takes 19 characters for a four-digit year, which with the terminator fits the
    // 32-byte buffer.
    std::strftime(stamp, sizeof stamp, "%d-%m-%Y-%H-%M-%S", &localTime);
    return std::string("Screenshot") + stamp + ".png";
}

void TakeScreenshot::TakeAShot() { StartRoutine(Shoot()); }

engine::Routine TakeScreenshot::Shoot() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    engine::ScreenCapture::CaptureScreenshot(FileName(local));
    co_await engine::EndOfFrame{};
}

}  // namespace app
