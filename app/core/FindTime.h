#pragma once

namespace app {

// When a scene-reference helper looks its objects up.
enum class FindTime : int {
    OnCreate = 0,      // when created
    OnFirstFrame = 1,  // on the first frame
    NextFrame = 2,     // one frame after the first frame
    Enable = 3,        // each time it is enabled
    ByScript = 4,      // only when called
};

}  // namespace app
