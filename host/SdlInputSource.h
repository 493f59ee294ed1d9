#pragma once
// The window's input: the mouse as the primary pointer and touch (screen positions from the
// bottom-left, y up, where SDL counts from the top), keys, typed text, the wheel, and the
// device attitude turned by right-dragging or the arrow keys. "T" toggles the simulated AR
// tracker's found/lost, "G" Goggles mode, unless a text field is being typed into. An input
// script, when given, plays on top.
#include "host/HostCommands.h"
#include "platform/engine/Input.h"

namespace host {

class SdlInputSource : public engine::InputSource {
public:
    SdlInputSource(HostCommands& commands, engine::ScriptedInput* script) : commands_(commands), script_(script) {}

    void Poll(engine::InputState& state, std::uint64_t frame, double time) override;

    bool quitRequested() const { return quitRequested_; }

private:
    void Turn(engine::InputState& state, float yawDegrees, float pitchDegrees);

    HostCommands& commands_;
    engine::ScriptedInput* script_;
    bool quitRequested_ = false;
    bool dragging_ = false;
    float yaw_ = 0, pitch_ = 0;
    double lastTime_ = 0;
};

}  // namespace host
