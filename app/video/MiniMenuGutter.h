#pragma once
// The mini menu's gutter as the video experience uses it: hidden while a video plays, shown
// again when it ends. The mini menu installs the call when it is created; until one exists
// the requests do nothing.
#include "platform/engine.h"

#include <functional>

namespace app {

struct MiniMenuGutter {
    std::function<void(bool show)> show;

    // The running engine's gutter.
    static MiniMenuGutter& Get() { return engine::Engine::Current().service<MiniMenuGutter>(); }
    void Show(bool visible) const {
        if (show) show(visible);
    }
};

}  // namespace app
