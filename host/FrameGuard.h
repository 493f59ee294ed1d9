#pragma once
// The hosts' frame call: what escapes a frame is written as one crash report line and the host
// keeps running, so one fault does not end the app.
namespace engine {
class Engine;
}

namespace host {

// Runs one frame of `dt`; false once the app has quit.
bool RunGuardedFrame(engine::Engine& engine, float dt);

}  // namespace host
