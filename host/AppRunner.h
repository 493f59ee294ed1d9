#pragma once
// Runs the app: one engine, the app's content, and the frame loop until the app quits or the
// requested number of frames has run.
#include <cstdint>
#include <string>

namespace host {

struct RunOptions {
    bool headless = true;
    std::uint64_t frames = 0;  // 0: until the app quits
    std::string scriptFile;    // scripted input
    int width = 1280;
    int height = 720;
};

// Returns the process exit status.
int RunApp(const RunOptions& options);

}  // namespace host
