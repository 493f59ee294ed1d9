#pragma once
// Pictures of the folded cube as a camera sees it: each face of the printed sheet warped to
// where a pinhole camera at a known pose sees it. They stand in for a phone camera filming
// the real cube, in tests and in the sample video that every build writes.
#include "tools/cube-sheet/CubeSheet.h"

#include "platform/engine/Math.h"

#include <string>

namespace cube_sheet {

// A pose in a world of engine axes (left-handed, y up, z forward).
struct Placement {
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{1, 0, 0, 0};
};

struct PinholeCamera {
    Placement pose;
    float horizontalFieldOfView = 60.f;  // degrees, the tracker's default
    int width = 640;
    int height = 480;
};

// The cube's own axes: forward (+z) out of the front face (the net's middle cell), up (+y)
// out of the top face (the cell above it). `sheet` is DrawCubeSheet(options); returns a BGR
// frame on a grey background.
cv::Mat DrawCubeView(const SheetOptions& options, const cv::Mat& sheet, const Placement& cube,
                     const PinholeCamera& camera);

// The sample video: a camera circling the cube at the origin, that looks away from it between
// 2 and 3 seconds and comes back from higher up.
struct OrbitVideo {
    float seconds = 4.f;
    int framesPerSecond = 30;
    int width = 640;
    int height = 480;
};
PinholeCamera OrbitCameraAt(float seconds, const OrbitVideo& video);
// Whether the whole cube is in view at that time (false while the camera looks away).
bool OrbitShowsCubeAt(float seconds);
// Writes the video (MPEG-4); false when it cannot be written.
bool WriteOrbitVideo(const std::string& path, const OrbitVideo& video);

}  // namespace cube_sheet
