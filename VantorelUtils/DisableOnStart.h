#pragma once
#include "platform/engine.h"

namespace Vantorel::Utils {

// Switches its own object off on its first frame.
class DisableOnStart : public engine::Component {
public:
    void OnFirstFrame() override { sceneObject()->SetActive(false); }
};

}  // namespace Vantorel::Utils
