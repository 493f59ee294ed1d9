#pragma once
#include "platform/engine.h"

namespace app {

// The AR camera's torch switch, bound to a button.
class AppStateUI : public engine::Component {
public:
    bool isFlashOn = false;

    // Flips the torch.
    void ToggleFlash();
};

}  // namespace app
