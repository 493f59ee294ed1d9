/*
 * Runs the app frame by frame with no window: it creates a GL context, hands a backend to the
 * render pipeline, then steps the engine until it quits, the frame count is reached or the script
 * is over. Without a context or a backend the loop still runs, with captures off.
 */
#include "host/HeadlessHost.h"

#include "host/EglHeadlessContext.h"
#include "host/FrameGuard.h"
#include "host/FramePacer.h"
#include "host/GlRenderBackend.h"
#include "platform/engine.h"
#include "platform/engine/render/RenderPipeline.h"

#include <cstdio>

namespace host {

int HeadlessHost::Run() {
    EglHeadlessContext context;
    std::string error;
    GlRenderBackend* backend = nullptr;
    if (context.Create(error)) {
        auto gl = GlRenderBackend::Create(ScreenTarget::Offscreen, error);
        // The pipeline takes ownership on the next line; this plain pointer stays usable until
        // SetBackend(nullptr) after the loop.
        backend = gl.get();
        if (gl) engine::RenderPipeline::SetBackend(std::move(gl));
    }
    if (!backend) {
        std::fprintf(stderr, "No usable OpenGL ES (%s): running the app without drawing anything.\n",
                     error.c_str());
        commands_.SetCapturesEnabled(false);
    }

    int rate = engine::Application::targetFrameRate();
    // Each frame advances by this same step however long it took: a target rate of 30 gives 1/30
    // s, zero or less gives 1/60 s.
    const float dt = 1.f / static_cast<float>(rate > 0 ? rate : 60);
    // Only an open-ended run waits between frames; one with a frame count or a script goes as fast
    // as it can.
    const bool openEnded = options_.frames == 0 && options_.scriptFile.empty();
    FramePacer pacer;
    for (std::uint64_t frame = 1; options_.frames == 0 || frame <= options_.frames; ++frame) {
        pacer.BeginFrame();
        if (options_.captureEvery > 0 && frame % options_.captureEvery == 0)
            commands_.CaptureFrame(frame);
        bool running = RunGuardedFrame(engine_, dt);
        pacer.FrameSubmitted(backend ? backend->lastFrameStats().submitMilliseconds : 0.0);
        if (backend) {
            backend->Finish();  // the rasteriser's share belongs to the frame
            pacer.FrameFinished();
        }
        if (running) engine_.onFrameTimed().Invoke(pacer.lastTiming());
        if (openEnded) pacer.WaitForNextFrame();
        if (!running) break;
        // A scripted run with no frame count ends one frame after the script's last entry.
        if (options_.frames == 0 && !options_.scriptFile.empty() && script_.finished() && frame > script_.lastFrame())
            break;
    }
    if (!engine_.hasQuit()) engine_.Quit();
    engine::RenderPipeline::SetBackend(nullptr);  // its GL objects go while the context lives
    engine::Log::Info("{} ran {} frames headless: {}", engine::Application::productName(), engine_.clock().frameCount,
                      FrameTimeSummary(pacer));
    return 0;
}

}  // namespace host
