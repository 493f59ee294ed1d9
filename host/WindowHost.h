#pragma once
// The desktop host: a resizable SDL2 window with an OpenGL ES 3 context, the mouse and
// keyboard as input, sound through SDL2 (the dummy driver when there is no sound card),
// frames paced to the app's target rate, and the frame-time read-out in the title bar.
#include "host/AppRunner.h"
#include "host/HostCommands.h"

#include "platform/engine/Engine.h"

#include <string>

namespace host {

class WindowHost {
public:
    WindowHost(engine::Engine& engine, engine::ScriptedInput& script, HostCommands& commands,
               const RunOptions& options)
        : engine_(engine), script_(script), commands_(commands), options_(options) {}
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window and its GL context; false with the reason when there is no display.
    bool Open(std::string& error);
    // Runs until the window closes, the app quits or the frame count is reached; returns the
    // process exit status.
    int Run();
    // The title bar's text (UTF-8).
    void SetTitle(const std::string& title);

private:
    void OpenAudio();

    engine::Engine& engine_;
    engine::ScriptedInput& script_;
    HostCommands& commands_;
    const RunOptions& options_;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool audio_ = false;
};

}  // namespace host
