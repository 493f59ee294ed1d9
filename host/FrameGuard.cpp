/*
 * Runs one engine frame under the log's guard; a frame that throws leaves running true, so the
 * host carries on.
 */
#include "host/FrameGuard.h"

#include "platform/engine.h"

namespace host {

bool RunGuardedFrame(engine::Engine& engine, float dt) {
    bool running = true;
    engine::Log::Guarded([&] { running = engine.Frame(dt); },
                         [&] { return fmt::format("Crash report: frame {}", engine.clock().frameCount); });
    return running;
}

}  // namespace host
