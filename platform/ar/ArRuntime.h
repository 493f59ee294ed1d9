#pragma once
// The state behind the runtime part of platform/ar.h, one per engine (an engine service).
#include "platform/ar.h"

namespace ar {

class ArRuntime {
public:
    ArRuntime();
    ~ArRuntime();
    static ArRuntime& Get();

    std::unique_ptr<TrackerSource> source;
    InitState state = InitState::NotStarted;
    std::uint64_t readyFrame = 0;
    bool paused = false;
    FocusMode focus = FocusMode::Normal;
    bool torch = false;
    engine::Event<int, const std::string&> initError;
    engine::Event<> started;
    engine::Event<bool> pausedChanged;
    std::vector<CubeTarget*> targets;
    // Where a source fixed in the world first saw the cube (world axes); reset with the source.
    std::optional<CubePose> worldPose;
};

}  // namespace ar
