/*
 * Gives the program its view of the application, the screen and the clock as free functions over
 * the state of the current engine. Nothing is kept here: the getters read that state through S(),
 * and the setters write to it for other code to act on. Two setters do more than store a value:
 * OpenURL() may start the desktop's opener, and Screen::SetSize() raises the resized event.
 */
#include "platform/engine/Application.h"

#include "platform/engine/EngineState.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace engine {
namespace {
// Looked up anew on each call, so the functions follow whichever engine is current.
Engine::State& S() { return Engine::Current().state(); }

// Hands the address to the desktop's opener as one argument; no shell sees it.
void LaunchOpener(const std::string& url) {
    // The thread is detached so that waiting for the opener does not hold up the caller. It
    // captures its own copy of the address, which keeps the pointer in argv valid after
    // LaunchOpener() has returned.
    std::thread([url] {
        const char* argv[] = {"xdg-open", url.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
            int status = 0;
            // Collects the finished child, which would otherwise stay in the process table as a
            // zombie.
            waitpid(pid, &status, 0);
        }
    }).detach();
}
}  // namespace

namespace Application {
RuntimePlatform platform() { return S().config.platform; }
bool isEditor() { return S().config.editor; }
bool isMobilePlatform() {
    auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
bool isDevelopmentBuild() { return S().config.developmentBuild; }
// Uses TryCurrent() and not S(), so the question can be answered with no engine running.
bool isPlaying() { return Engine::TryCurrent() != nullptr; }
bool isQuitting() { return S().quitRequested; }
const std::string& productName() { return S().config.productName; }
const std::string& version() { return S().config.version; }
int targetFrameRate() { return S().targetFrameRate; }
void SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
const std::string& persistentDataPath() { return S().config.persistentDataPath; }
const std::string& streamingAssetsPath() { return S().config.streamingAssetsPath; }
const std::string& contentPath() { return S().config.contentPath; }
const std::string& generatedContentPath() { return S().config.generatedContentPath; }
void OpenURL(std::string_view url) {
    auto& s = S();
    // Recorded even when launchUrls is off, so openedUrls() lists every address asked for, opened
    // or not.
    s.openedUrls.emplace_back(url);
    if (s.config.launchUrls) LaunchOpener(std::string(url));
}
const std::vector<std::string>& openedUrls() { return S().openedUrls; }
Event<bool>& focusChanged() { return S().focusChanged; }
Event<bool>& pauseChanged() { return S().pauseChanged; }
// Only raises a flag and returns; the caller carries on, and isQuitting() is true from here.
void Quit() { S().quitRequested = true; }
}  // namespace Application

namespace Screen {
int width() { return S().screenWidth; }
int height() { return S().screenHeight; }
void SetSize(int w, int h) {
    auto& s = S();
    // An unchanged size raises no event. Otherwise both values are stored first, so a listener
    // that reads width() and height() sees the new size.
    if (s.screenWidth == w && s.screenHeight == h) return;
    s.screenWidth = w;
    s.screenHeight = h;
    s.resized.Invoke(w, h);
}
// A fixed orientation wins over the one from SetOrientation(), which is still stored meanwhile and
// shows again once the fixed one is cleared with nullopt.
ScreenOrientation orientation() { return S().fixedOrientation.value_or(S().orientation); }
void SetOrientation(ScreenOrientation o) { S().orientation = o; }
void SetFixedOrientation(std::optional<ScreenOrientation> o) { S().fixedOrientation = o; }
bool autorotateToPortrait() { return S().autoPortrait; }
bool autorotateToPortraitUpsideDown() { return S().autoPortraitUpsideDown; }
bool autorotateToLandscapeLeft() { return S().autoLandscapeLeft; }
bool autorotateToLandscapeRight() { return S().autoLandscapeRight; }
void SetAutorotate(bool p, bool pu, bool ll, bool lr) {
    auto& s = S();
    s.autoPortrait = p;
    s.autoPortraitUpsideDown = pu;
    s.autoLandscapeLeft = ll;
    s.autoLandscapeRight = lr;
}
void SetAutorotateToPortrait(bool on) { S().autoPortrait = on; }
void SetAutorotateToPortraitUpsideDown(bool on) { S().autoPortraitUpsideDown = on; }
void SetAutorotateToLandscapeLeft(bool on) { S().autoLandscapeLeft = on; }
void SetAutorotateToLandscapeRight(bool on) { S().autoLandscapeRight = on; }
float dpi() { return 160.f; }
int sleepTimeout() { return S().sleepTimeout; }
void SetSleepTimeout(int seconds) { S().sleepTimeout = seconds; }
Event<int, int>& resized() { return S().resized; }
}  // namespace Screen

namespace Time {
float deltaTime() {
    // Inside a physics step the caller gets the fixed step, so the same movement code works in
    // both kinds of update.
    const Clock& c = S().clock;
    return c.inPhysicsStep ? c.fixedDeltaTime : c.deltaTime;
}
float unscaledDeltaTime() { return S().clock.unscaledDeltaTime; }
float time() { return static_cast<float>(S().clock.time); }
float unscaledTime() { return static_cast<float>(S().clock.unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(S().clock.realtimeSinceStartup); }
float fixedDeltaTime() { return S().clock.fixedDeltaTime; }
float maximumDeltaTime() { return S().clock.maximumDeltaTime; }
void SetMaximumDeltaTime(float seconds) { S().clock.maximumDeltaTime = seconds; }
float timeScale() { return S().clock.timeScale; }
// A negative scale becomes 0, so -1 stops time and does not run it backwards.
void SetTimeScale(float scale) { S().clock.timeScale = std::max(scale, 0.f); }
std::uint64_t frameCount() { return S().clock.frameCount; }
}  // namespace Time

}  // namespace engine
