#pragma once
// One engine for the whole run of a fuzz target, its data in the run's folder, its log kept
// quiet (clear it after each input).
#include "fuzz/FuzzSupport.h"
#include "platform/engine.h"

namespace fuzzing {

inline engine::LogCapture& QuietLog() {
    static engine::LogCapture quiet(false);
    return quiet;
}

inline engine::Engine& RunningEngine() {
    QuietLog();  // before the engine, so that its first lines are caught too
    static engine::Engine* running = [] {
        engine::EngineConfig config;
        config.persistentDataPath = (RunFolder() / "data").string();
        return new engine::Engine(config);  // left to the process's end, as the targets run to it
    }();
    return *running;
}

}  // namespace fuzzing
