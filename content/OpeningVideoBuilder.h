#pragma once
// The first run's opening video: a screen-filling canvas over the onboarding screens showing
// the video, and the skip button that slides in at the first tap.
#include "platform/engine.h"

namespace app {
class OpeningVideo;
}

namespace content {

// The streaming-assets path of the video (drawn by the build).
inline constexpr const char* kOpeningVideoPath = "Opening/Opening.mp4";

app::OpeningVideo* BuildOpeningVideo(engine::Transform* parent);

}  // namespace content
