#pragma once
// Runs the app: one engine, the app's content, the input script and host commands, and the
// frame loop of the window host or the headless host until the app quits or the requested
// number of frames has run.
#include <cstdint>
#include <string>

namespace host {

enum class HostKind {
    Automatic,  // the window when a display is present, else headless
    Window,
    Headless
};

struct RunOptions {
    HostKind host = HostKind::Automatic;
    std::uint64_t frames = 0;   // 0: until the app quits (headless with a script: until it ends)
    std::string scriptFile;     // scripted input
    int width = 1280;
    int height = 720;
    std::string captureFolder;  // where screenshots go
    std::uint64_t captureEvery = 0;  // a screenshot every N frames (0: only on command)
    std::string scene;          // start from this scene instead of the app's first one
    bool denyPermissions = false;  // refuse the camera and gallery requests (the refusal path)
    // The AR camera instead of the build settings' choice: a device, or a video file.
    std::string cameraDevice;
    std::string cameraFile;
    bool failOnError = false;  // exit status 1 when any error line was logged
};

// Whether a display server is reachable (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayPresent();

// Returns the process exit status.
int RunApp(const RunOptions& options);

}  // namespace host
