#include "tools/cube-sheet/CubeView.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace cube_sheet {
namespace {

using engine::Quaternion;
using engine::Vector3;

// A face's outward normal, and its marker's up and right as seen from outside, in the cube's
// axes.
struct FaceFrame {
    Vector3 normal, up, right;
};

// Folds the net with the markers outside: crossing an edge of a face in one of its own
// directions, the next face's normal is that direction and the direction becomes the
// opposite of the old normal.
FaceFrame StepRight(const FaceFrame& f) { return {f.right, f.up, -f.normal}; }
FaceFrame StepLeft(const FaceFrame& f) { return {-f.right, f.up, f.normal}; }
FaceFrame StepUp(const FaceFrame& f) { return {f.up, -f.normal, f.right}; }
FaceFrame StepDown(const FaceFrame& f) { return {-f.up, f.normal, f.right}; }

const FaceCell& FrontCell() {
    auto at = [](int column, int row) {
        return std::any_of(std::begin(kNet), std::end(kNet),
                           [&](const FaceCell& c) { return c.column == column && c.row == row; });
    };
    for (const FaceCell& c : kNet)
        if (at(c.column, c.row - 1) && at(c.column, c.row + 1)) return c;
    return kNet[0];
}

// Walks the net from the front cell along its row, then along the column.
FaceFrame FrameOf(const FaceCell& cell) {
    const FaceCell& front = FrontCell();
    const Vector3 forward{0, 0, 1}, up{0, 1, 0};
    FaceFrame f{forward, up, glm::cross(up, -forward)};  // right as seen looking at the face
    for (int c = front.column; c < cell.column; ++c) f = StepRight(f);
    for (int c = front.column; c > cell.column; --c) f = StepLeft(f);
    for (int r = front.row; r > cell.row; --r) f = StepUp(f);
    for (int r = front.row; r < cell.row; ++r) f = StepDown(f);
    return f;
}

// Pixel of a world point, or none behind the camera (rows grow downwards).
std::optional<cv::Point2f> Project(const PinholeCamera& camera, const Vector3& world) {
    const Vector3 p = glm::inverse(camera.pose.rotation) * (world - camera.pose.position);
    if (p.z < 0.01f) return std::nullopt;
    const float f = camera.width * 0.5f / std::tan(camera.horizontalFieldOfView * 0.5f * engine::Math::kDeg2Rad);
    return cv::Point2f(camera.width * 0.5f + f * p.x / p.z, camera.height * 0.5f - f * p.y / p.z);
}

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// How far the camera has turned away from the cube at that time, degrees.
float TurnAwayAt(float seconds) {
    return 90.f * (SmoothStep(2.0f, 2.2f, seconds) - SmoothStep(2.8f, 3.0f, seconds));
}

}  // namespace

cv::Mat DrawCubeView(const SheetOptions& options, const cv::Mat& sheet, const Placement& cube,
                     const PinholeCamera& camera) {
    cv::Mat frame(camera.height, camera.width, CV_8UC3);
    for (int y = 0; y < frame.rows; ++y)  // a soft gradient, like a table under a lamp
        frame.row(y).setTo(cv::Scalar::all(150 - 50.0 * y / std::max(frame.rows - 1, 1)));
    const float half = options.cube.edge * 0.5f;
    for (const FaceCell& cell : kNet) {
        const FaceFrame f = FrameOf(cell);
        const Vector3 centre = cube.position + cube.rotation * (f.normal * half);
        if (glm::dot(cube.rotation * f.normal, camera.pose.position - centre) <= 0) continue;  // faces away
        const Vector3 corners[] = {f.up - f.right, f.up + f.right, f.right - f.up, -f.up - f.right};
        std::array<cv::Point2f, 4> to;
        bool inFront = true;
        for (int k = 0; k < 4; ++k) {
            auto p = Project(camera, cube.position + cube.rotation * ((f.normal + corners[k]) * half));
            if (!p) inFront = false;
            else to[static_cast<std::size_t>(k)] = *p;
        }
        if (!inFront) continue;
        const cv::Rect rect = FaceRect(options, cell);
        const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
        const std::array<cv::Point2f, 4> from{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
        const cv::Mat homography = cv::getPerspectiveTransform(from.data(), to.data());
        cv::Mat faceBgr, warped, mask;
        cv::cvtColor(sheet(rect), faceBgr, cv::COLOR_GRAY2BGR);
        cv::warpPerspective(faceBgr, warped, homography, frame.size(), cv::INTER_LINEAR);
        cv::warpPerspective(cv::Mat(rect.size(), CV_8UC1, cv::Scalar(255)), mask, homography, frame.size(),
                            cv::INTER_NEAREST);
        warped.copyTo(frame, mask);
    }
    return frame;
}

PinholeCamera OrbitCameraAt(float seconds, const OrbitVideo& video) {
    // Round the front from its left to its right, rising, then from higher up after the turn.
    const float t = std::clamp(seconds / std::max(video.seconds, 0.1f), 0.f, 1.f);
    const float azimuth = -35.f + 70.f * t;
    const float elevation = seconds < 2.5f ? 15.f : 40.f;
    const float distance = 0.32f;
    const Quaternion around = engine::Math::Euler(elevation, 180.f + azimuth, 0);
    PinholeCamera camera;
    camera.width = video.width;
    camera.height = video.height;
    camera.pose.position = around * Vector3(0, 0, -distance);
    camera.pose.rotation = engine::Math::LookRotation(-camera.pose.position) *
                           engine::Math::Euler(0, TurnAwayAt(seconds), 0);
    return camera;
}

bool OrbitShowsCubeAt(float seconds) { return TurnAwayAt(seconds) < 1.f; }

bool WriteOrbitVideo(const std::string& path, const OrbitVideo& video) {
    SheetOptions options;
    options.dotsPerInch = 100;  // a face a little larger than it appears, for clean warps
    const cv::Mat sheet = DrawCubeSheet(options);
    cv::VideoWriter writer;
    if (!writer.open(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('m', 'p', '4', 'v'), video.framesPerSecond,
                     cv::Size(video.width, video.height)))
        return false;
    const int frames = static_cast<int>(std::lround(video.seconds * video.framesPerSecond));
    for (int i = 0; i < frames; ++i) {
        const float seconds = static_cast<float>(i) / static_cast<float>(video.framesPerSecond);
        writer.write(DrawCubeView(options, sheet, {}, OrbitCameraAt(seconds, video)));
    }
    writer.release();
    return true;
}

}  // namespace cube_sheet
