#pragma once
// Leaves Goggles mode when the device's back key is pressed.
#include "platform/engine.h"

namespace app {

class ViewerReturnListener : public engine::Component {
public:
    // Raised after the switch to Phone mode.
    engine::Event<> onVRDisabled;
    engine::KeyCode keyToListenFor = engine::KeyCode::None;

    void OnFrame() override;
};

}  // namespace app
