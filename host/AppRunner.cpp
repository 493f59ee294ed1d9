#include "host/AppRunner.h"

#include "app/core/AppBuildSettings.h"
#include "content/Content.h"
#include "host/EmbeddedServer.h"
#include "host/HeadlessHost.h"
#include "host/HostCommands.h"
#include "host/WindowHost.h"
#include "platform/ar.h"
#include "platform/engine.h"
#include "platform/gallery.h"
#include "platform/mobile.h"

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

// The AR camera named on the command line, else by the build settings.
ar::SourceSettings ArSourceFor(const RunOptions& options) {
    ar::SourceSettings source;
    if (auto settings = app::AppBuildSettings::Load()) {
        source.cameraDevice = settings->arCameraDevice;
        source.videoFile = settings->arVideoFile;
    }
    if (!options.cameraDevice.empty()) source = {options.cameraDevice, {}};
    if (!options.cameraFile.empty()) source = {{}, options.cameraFile};
    return source;
}

}  // namespace

bool DisplayPresent() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int RunApp(const RunOptions& options) {
    // First, so that a broken script stops the run before anything starts, and the first line
    // says how long a scripted run lasts.
    engine::ScriptedInput script;
    if (!options.scriptFile.empty()) {
        if (!script.LoadFile(options.scriptFile)) return 2;
        engine::Log::Info("{}", script.Describe(options.scriptFile));
    }

    engine::EngineConfig config;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    EmbeddedServer server;  // outlives the engine and its HTTP client
    engine::Engine engine(config);
    // A desktop screen never turns, and its attitude (keys, drag, script) is already in the
    // view's axes, which the magic window leaves as they are in landscape left.
    engine::Screen::SetFixedOrientation(engine::ScreenOrientation::LandscapeLeft);
    server.StartUnlessConfigured();
    if (options.denyPermissions) {
        platform::MobilePermissions::Current().SetRefuseRequests(true);
        platform::GallerySaver::Current().SetRefuseRequests(true);
    }

    engine.SetInputSource(&script);
    HostCommands commands(options.captureFolder);
    commands.Listen(script);

    content::RegisterContent();
    const std::string firstScene = options.scene.empty() ? std::string(content::kFirstScene) : options.scene;
    if (!engine::SceneManager::IsRegistered(firstScene)) {
        engine::Log::Error("--scene: no scene is named '{}'", firstScene);
        return 2;
    }
    ar::Start(ArSourceFor(options));
    engine::SceneManager::LoadScene(firstScene);

    bool window = options.host == HostKind::Window || (options.host == HostKind::Automatic && DisplayPresent());
    if (options.host == HostKind::Automatic && !window)
        std::fprintf(stderr, "No display (DISPLAY and WAYLAND_DISPLAY are unset): running headless.\n");
    int status = -1;
    if (window) {
        WindowHost host(engine, script, commands, options);
        std::string error;
        if (host.Open(error)) status = host.Run();
        else std::fprintf(stderr, "No window (%s): running headless.\n", error.c_str());
    }
    if (status < 0) status = HeadlessHost(engine, script, commands, options).Run();
    if (options.failOnError && status == 0 && engine::Log::ErrorCount() > 0) {
        std::fprintf(stderr, "The run logged %zu error lines: it failed.\n", engine::Log::ErrorCount());
        return 1;
    }
    return status;
}

}  // namespace host
