#pragma once
// The host without a window: OpenGL ES on EGL's surfaceless platform drawing into an
// off-screen screen, a fixed frame step, input from the script, screenshots on command or
// every N frames. Without a usable GL it still runs the app and says once that it draws
// nothing.
#include "host/AppRunner.h"
#include "host/HostCommands.h"

#include "platform/engine/Engine.h"

namespace host {

class HeadlessHost {
public:
    HeadlessHost(engine::Engine& engine, engine::ScriptedInput& script, HostCommands& commands,
                 const RunOptions& options)
        : engine_(engine), script_(script), commands_(commands), options_(options) {}

    // Returns the process exit status.
    int Run();

private:
    engine::Engine& engine_;
    engine::ScriptedInput& script_;
    HostCommands& commands_;
    const RunOptions& options_;
};

}  // namespace host
