/*
 * Owns the SDL window, its GL context and the audio subsystem, and runs the frame loop on them.
 * Open must succeed before Run, which installs the renderer and input source, then for each frame
 * follows the window size, runs the engine, swaps, reports timings and waits for the pacer. On the
 * way out Run takes back what it installed while the context still exists, and the destructor then
 * releases the SDL objects.
 */
#include "host/WindowHost.h"

#include "host/FrameGuard.h"
#include "host/FramePacer.h"
#include "host/GlRenderBackend.h"
#include "host/SdlAudioOutput.h"
#include "host/SdlInputSource.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/render/RenderPipeline.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <clocale>
#include <cstdlib>

namespace host {

// The context goes before its window, and both before SDL_Quit. The checks also cover an Open that
// failed half-way.
WindowHost::~WindowHost() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_Quit();
}

bool WindowHost::Open(std::string& error) {
    // Xlib converts window titles through the C library's character type: in the default "C"
    // locale a UTF-8 title lands mangled in WM_NAME and _NET_WM_NAME is refused.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
    // An ES context through EGL works under every X server Mesa drives.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow(engine::Application::productName().c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = SDL_GetError();
        return false;
    }
    // Stored before the context is tried, so the destructor still destroys the window if that step
    // fails.
    window_ = window;
    context_ = SDL_GL_CreateContext(window);
    if (!context_) {
        error = fmt::format("no OpenGL ES 3 context: {}", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, context_);
    SDL_GL_SetSwapInterval(0);  // the pacer keeps the rate; vsync is not there under every driver
    OpenAudio();
    return true;
}

void WindowHost::OpenAudio() {
    // One attempt with the current driver: true only if a device really opened. A failed attempt
    // removes the output and shuts the subsystem down again, so that the next SDL_InitSubSystem
    // chooses its driver afresh.
    auto open = [this] {
        audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!audio_) return false;
        auto output = std::make_unique<SdlAudioOutput>();
        // Kept because ownership moves into the audio system, yet the result has to be read
        // afterwards.
        SdlAudioOutput* device = output.get();
        engine::AudioSystem::Get().SetOutput(std::move(output));
        if (device->hasDevice()) return true;
        engine::AudioSystem::Get().SetOutput(nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_ = false;
        return false;
    };
    if (open()) return;
    // No sound card: the dummy driver still pulls the mix at the device rate.
    if (!std::getenv("SDL_AUDIODRIVER")) {
        // Reached only when the variable is unset, so a driver chosen by the user is not
        // overridden.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (open()) return;
    }
    engine::Log::Warning("No audio ({}): sound is not heard", SDL_GetError());
}

void WindowHost::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

int WindowHost::Run() {
    auto* window = static_cast<SDL_Window*>(window_);
    std::string error;
    auto gl = GlRenderBackend::Create(ScreenTarget::DefaultFramebuffer, error);
    // The render pipeline takes ownership below; this pointer serves the loop's statistics and
    // Finish calls, and stays null when the renderer did not start.
    GlRenderBackend* backend = gl.get();
    if (gl) engine::RenderPipeline::SetBackend(std::move(gl));
    else std::fprintf(stderr, "The renderer did not start (%s): the window stays empty.\n", error.c_str());
    commands_.SetCapturesEnabled(backend != nullptr);

    SdlInputSource input(commands_, options_.scriptFile.empty() ? nullptr : &script_);
    engine_.SetInputSource(&input);
    SDL_StartTextInput();

    FramePacer pacer;
    double titleShownAt = 0;
    // Frames count from 1 and a limit of 0 means no limit; a limit of 3 runs frames 1, 2 and 3.
    for (std::uint64_t frame = 1; options_.frames == 0 || frame <= options_.frames; ++frame) {
        float dt = pacer.BeginFrame();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // A zero drawable size is ignored, so the engine keeps its last usable screen size.
        if (w > 0 && h > 0 && (w != engine::Screen::width() || h != engine::Screen::height()))
            engine::Screen::SetSize(w, h);
        // Requested before the frame runs; an interval of 10 captures frames 10, 20 and so on.
        if (options_.captureEvery > 0 && frame % options_.captureEvery == 0)
            commands_.CaptureFrame(frame);
        bool running = RunGuardedFrame(engine_, dt);
        pacer.FrameSubmitted(backend ? backend->lastFrameStats().submitMilliseconds : 0.0);
        SDL_GL_SwapWindow(window);
        if (backend) {
            // Finishing after the swap lets the pacer time the finished frame apart from its
            // submission.
            backend->Finish();
            pacer.FrameFinished();
        }
        if (running) engine_.onFrameTimed().Invoke(pacer.lastTiming());
        if (!running) break;
        // Asks the application to quit instead of leaving the loop here; the loop ends on a frame
        // that reports it is no longer running, or at the frame limit.
        if (input.quitRequested()) engine::Application::Quit();
        double now = engine::Time::realtimeSinceStartup();
        if (now - titleShownAt >= 1.0) {
            titleShownAt = now;
            SetTitle(fmt::format("{} \u2014 {:.0f} fps, frame {:.1f} ms finished ({:.1f} ms submitted), render {:.2f} ms",
                                 engine::Application::productName(), pacer.framesPerSecond(),
                                 pacer.lastFinishedMilliseconds(), pacer.lastSubmittedMilliseconds(),
                                 backend ? backend->lastFrameStats().submitMilliseconds : 0.0));
        }
        pacer.WaitForNextFrame();
    }
    // Reaching the frame limit leaves the engine running, so it is shut down here.
    if (!engine_.hasQuit()) engine_.Quit();
    // The window's input source is a local of this function, so the engine must let go of it
    // before Run returns.
    engine_.SetInputSource(&script_);
    engine::RenderPipeline::SetBackend(nullptr);  // its GL objects go while the context lives
    if (audio_) engine::AudioSystem::Get().SetOutput(nullptr);
    engine::Log::Info("{} ran {} frames in a window: {}", engine::Application::productName(),
                      engine_.clock().frameCount, FrameTimeSummary(pacer));
    return 0;
}

}  // namespace host
