#pragma once
#include "platform/engine.h"

namespace app {

// Placed in the first scene of the build: runs the loader's start-up entry on its first
// frame, once that scene's objects have been created and enabled.
class StartupEntry : public engine::Component {
public:
    void OnFirstFrame() override;
};

}  // namespace app
