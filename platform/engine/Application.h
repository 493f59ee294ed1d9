#pragma once
// The application and the screen: platform kind, build flags, product details, frame-rate
// target, folders, opening addresses, quitting; screen size and orientation rules.
#include "platform/engine/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

namespace Application {
RuntimePlatform platform();
bool isEditor();
bool isMobilePlatform();
bool isDevelopmentBuild();
bool isPlaying();  // an engine is running
bool isQuitting();
const std::string& productName();
const std::string& version();
int targetFrameRate();
void SetTargetFrameRate(int fps);
const std::string& persistentDataPath();
const std::string& streamingAssetsPath();
// The content folder (scenes' data assets live in its "Resources" folder).
const std::string& contentPath();
// The folder of assets the build generates (models, textures, sounds), laid out like
// "Resources".
const std::string& generatedContentPath();
// Opens an address with the desktop's opener (no shell involved); every address opened is
// also recorded, for tests.
void OpenURL(std::string_view url);
const std::vector<std::string>& openedUrls();
// Raised by the host when the app gains (true) or loses focus, and when it is paused (true)
// or resumed: on the desktop, the window's focus and its minimising.
Event<bool>& focusChanged();
Event<bool>& pauseChanged();
// Requests the end of the run: OnAppQuit runs everywhere at the end of this frame.
void Quit();
}  // namespace Application

namespace Screen {
int width();
int height();
void SetSize(int width, int height);  // set by the host
// The screen's orientation: what the app last asked for, or the host's fixed one.
ScreenOrientation orientation();
void SetOrientation(ScreenOrientation o);
// Set by a host whose screen cannot turn (a desktop monitor): orientation() then reports it,
// whatever the app asks for. Empty: the screen follows the app's requests.
void SetFixedOrientation(std::optional<ScreenOrientation> o);
bool autorotateToPortrait();
bool autorotateToPortraitUpsideDown();
bool autorotateToLandscapeLeft();
bool autorotateToLandscapeRight();
void SetAutorotate(bool portrait, bool portraitUpsideDown, bool landscapeLeft, bool landscapeRight);
void SetAutorotateToPortrait(bool on);
void SetAutorotateToPortraitUpsideDown(bool on);
void SetAutorotateToLandscapeLeft(bool on);
void SetAutorotateToLandscapeRight(bool on);
float dpi();
int sleepTimeout();  // -1: never sleep
void SetSleepTimeout(int seconds);
Event<int, int>& resized();
}  // namespace Screen

}  // namespace engine
