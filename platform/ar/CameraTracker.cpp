#include "platform/ar.h"

#include <opencv2/aruco.hpp>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace ar {
namespace {

// OpenCV's camera axes are x right, y down, z forward; the engine's are x right, y up, z forward.
engine::Vector3 ToEngine(const cv::Vec3d& v) {
    return {static_cast<float>(v[0]), static_cast<float>(-v[1]), static_cast<float>(v[2])};
}

engine::Quaternion RotationToEngine(const cv::Matx33d& r) {
    // Conjugate by the y flip: S R S with S = diag(1, -1, 1).
    glm::mat3 m;
    const double s[3] = {1, -1, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m[col][row] = static_cast<float>(s[row] * r(row, col) * s[col]);
    return glm::normalize(glm::quat_cast(m));
}

// The turn that brings face `id` of the cube to face the viewer: 0 front, 1 right, 2 back,
// 3 left, 4 top, 5 bottom.
engine::Quaternion FaceTurn(int id) {
    switch (id) {
        case 1: return engine::Math::Euler(0, 90, 0);
        case 2: return engine::Math::Euler(0, 180, 0);
        case 3: return engine::Math::Euler(0, -90, 0);
        case 4: return engine::Math::Euler(-90, 0, 0);
        case 5: return engine::Math::Euler(90, 0, 0);
        default: return engine::QuatIdentity();
    }
}

}  // namespace

struct CameraTracker::Impl {
    Options options;
    cv::Ptr<cv::aruco::Dictionary> dictionary = cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50);
    cv::Ptr<cv::aruco::DetectorParameters> parameters = cv::aruco::DetectorParameters::create();

    std::mutex mutex;
    std::optional<CubePose> latest;
    cv::Mat latestFrame;  // BGR
    bool frameChanged = false;
    std::shared_ptr<engine::Texture2D> texture;

    cv::VideoCapture capture;
    std::thread worker;
    std::atomic<bool> running{false};

    std::optional<CubePose> Detect(const cv::Mat& bgr) {
        cv::Mat gray;
        cv::cvtColor(bgr, gray, cv::COLOR_BGR2GRAY);
        std::vector<std::vector<cv::Point2f>> corners;
        std::vector<int> ids;
        cv::aruco::detectMarkers(gray, dictionary, corners, ids, parameters);
        // The largest marker of the cube in view gives the pose.
        int best = -1;
        double bestArea = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] < 0 || ids[i] > 5) continue;
            double area = std::fabs(cv::contourArea(corners[i]));
            if (area > bestArea) {
                bestArea = area;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) return std::nullopt;
        double f = (bgr.cols * 0.5) / std::tan(options.horizontalFieldOfView * 0.5 * CV_PI / 180.0);
        cv::Matx33d k(f, 0, bgr.cols * 0.5, 0, f, bgr.rows * 0.5, 0, 0, 1);
        std::vector<cv::Vec3d> rvecs, tvecs;
        cv::aruco::estimatePoseSingleMarkers(std::vector<std::vector<cv::Point2f>>{corners[best]},
                                             options.cube.markerSize, k, cv::noArray(), rvecs, tvecs);
        cv::Matx33d r;
        cv::Rodrigues(rvecs[0], r);
        // The marker's z axis points out of its face; the centre lies half an edge behind it.
        cv::Vec3d centre = tvecs[0] + r * cv::Vec3d(0, 0, -options.cube.edge * 0.5);
        CubePose pose;
        pose.position = ToEngine(centre);
        pose.rotation = RotationToEngine(r) * glm::inverse(FaceTurn(ids[static_cast<std::size_t>(best)]));
        return pose;
    }

    // Makes `pose`, seen in `frame`, the latest detection and camera image.
    void Publish(const std::optional<CubePose>& pose, const cv::Mat& frame) {
        std::lock_guard lock(mutex);
        latest = pose;
        frame.copyTo(latestFrame);
        frameChanged = true;
    }

    void Run() {
        double fps = capture.get(cv::CAP_PROP_FPS);
        auto period = std::chrono::duration<double>(fps > 1 ? 1.0 / fps : 1.0 / 30);
        bool file = !options.videoFile.empty();
        auto next = std::chrono::steady_clock::now();
        cv::Mat frame;
        while (running) {
            if (!capture.read(frame) || frame.empty()) {
                if (file && capture.set(cv::CAP_PROP_POS_FRAMES, 0)) continue;  // loop the file
                break;
            }
            Publish(Detect(frame), frame);
            if (file) {  // a file plays at its own rate; a camera paces itself
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
                std::this_thread::sleep_until(next);
            }
        }
    }
};

CameraTracker::CameraTracker(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

CameraTracker::~CameraTracker() { Stop(); }

bool CameraTracker::Start(std::string& error) {
    if (impl_->running) return true;
    const std::string& file = impl_->options.videoFile;
    bool opened = file.empty() ? impl_->capture.open(impl_->options.cameraIndex, cv::CAP_V4L2)
                               : std::filesystem::is_regular_file(file) && impl_->capture.open(file, cv::CAP_FFMPEG);
    if (!opened) {
        error = file.empty() ? "no camera at index " + std::to_string(impl_->options.cameraIndex)
                             : "cannot read " + file;
        return false;
    }
    impl_->running = true;
    impl_->worker = std::thread([this] { impl_->Run(); });
    return true;
}

void CameraTracker::Stop() {
    impl_->running = false;
    if (impl_->worker.joinable()) impl_->worker.join();
    if (impl_->capture.isOpened()) impl_->capture.release();
}

std::optional<CubePose> CameraTracker::Poll() {
    std::lock_guard lock(impl_->mutex);
    return impl_->latest;
}

std::shared_ptr<engine::Texture2D> CameraTracker::image() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->latestFrame.empty()) return impl_->texture;
    if (impl_->frameChanged) {
        const cv::Mat& f = impl_->latestFrame;
        if (!impl_->texture) impl_->texture = std::make_shared<engine::Texture2D>(f.cols, f.rows, "AR camera");
        if (impl_->texture->width() != f.cols || impl_->texture->height() != f.rows)
            impl_->texture->Resize(f.cols, f.rows);
        cv::Mat rgba;
        cv::cvtColor(f, rgba, cv::COLOR_BGR2RGBA);
        cv::flip(rgba, rgba, 0);  // textures are bottom-up
        auto& pixels = impl_->texture->MutablePixels();
        std::memcpy(pixels.data(), rgba.data, pixels.size());
        impl_->frameChanged = false;
    }
    return impl_->texture;
}

std::optional<CubePose> CameraTracker::ProcessFrame(const std::uint8_t* bgr, int width, int height) {
    cv::Mat frame(height, width, CV_8UC3, const_cast<std::uint8_t*>(bgr));
    std::optional<CubePose> pose = impl_->Detect(frame);
    impl_->Publish(pose, frame);
    return pose;
}

}  // namespace ar
