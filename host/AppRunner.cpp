#include "host/AppRunner.h"

#include "content/Content.h"
#include "host/EmbeddedServer.h"
#include "platform/engine.h"

#include <chrono>
#include <thread>

namespace host {

int RunApp(const RunOptions& options) {
    engine::EngineConfig config;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    EmbeddedServer server;  // outlives the engine and its HTTP client
    engine::Engine engine(config);
    server.StartUnlessConfigured();

    engine::ScriptedInput script;
    if (!options.scriptFile.empty() && !script.LoadFile(options.scriptFile)) return 2;
    engine.SetInputSource(&script);

    content::RegisterContent();
    engine::SceneManager::LoadScene(content::kFirstScene);

    const float dt = 1.f / 60.f;
    auto next = std::chrono::steady_clock::now();
    for (std::uint64_t frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (!engine.Frame(dt)) break;
        if (options.frames == 0) {
            // Running open-ended: keep to the frame rate instead of spinning.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    if (!engine.hasQuit()) engine.Quit();
    engine::Log::Info("{} ran {} frames", engine::Application::productName(), engine.clock().frameCount);
    return 0;
}

}  // namespace host
