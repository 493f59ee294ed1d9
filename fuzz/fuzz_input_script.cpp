// Input scripts from arbitrary text: loaded or refused with a message, and a loaded script
// plays through a few frames without trouble.
#include "fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& running = fuzzing::RunningEngine();
    engine::ScriptedInput script;
    if (script.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz")) {
        running.SetInputSource(&script);
        running.Frames(3, 1.f / 60.f);
        running.SetInputSource(nullptr);
    }
    fuzzing::QuietLog().Clear();
    return 0;
}
