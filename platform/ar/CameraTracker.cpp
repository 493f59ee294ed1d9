#include "platform/ar.h"

#include <opencv2/aruco.hpp>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace ar {
namespace {

// Where each marker sits on the folded cube, in the cube's axes: the face's outward normal,
// and the marker's own up and right as seen from outside. The front (id 0) faces the cube's
// forward; looking at it, 1 is on the right, 3 on the left, 2 behind, 4 on top, 5 below
// (the net of the printed sheet folded with the markers outside).
struct FaceAxes {
    engine::Vector3 normal, up, right;
};
constexpr std::array<FaceAxes, 6> kFaces{{
    {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}},
    {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
}};

// OpenCV's camera axes are x right, y down, z forward; the engine's are x right, y up, z
// forward. Points of the cube go to OpenCV with y flipped too, so that the pose it solves
// is a proper rotation R with engine rotation S R S (S flips y).
cv::Point3f ToOpenCv(const engine::Vector3& v) { return {v.x, -v.y, v.z}; }

engine::Vector3 ToEngine(const cv::Vec3d& v) {
    return {static_cast<float>(v[0]), static_cast<float>(-v[1]), static_cast<float>(v[2])};
}

engine::Quaternion RotationToEngine(const cv::Matx33d& r) {
    glm::mat3 m;
    const double s[3] = {1, -1, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) m[col][row] = static_cast<float>(s[row] * r(row, col) * s[col]);
    return glm::normalize(glm::quat_cast(m));
}

// The four corners of marker `id` in the cube's axes, in the detector's order: top-left,
// top-right, bottom-right, bottom-left.
std::array<engine::Vector3, 4> MarkerCorners(int id, const CubeGeometry& cube) {
    const FaceAxes& f = kFaces[static_cast<std::size_t>(id)];
    const engine::Vector3 centre = f.normal * (cube.edge * 0.5f);
    const float h = cube.markerSize * 0.5f;
    return {centre + (f.up - f.right) * h, centre + (f.up + f.right) * h, centre + (f.right - f.up) * h,
            centre - (f.up + f.right) * h};
}

}  // namespace

struct CameraTracker::Impl {
    Options options;
    cv::Ptr<cv::aruco::Dictionary> dictionary = cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50);
    cv::Ptr<cv::aruco::DetectorParameters> parameters = MakeParameters();

    static cv::Ptr<cv::aruco::DetectorParameters> MakeParameters() {
        auto p = cv::aruco::DetectorParameters::create();
        // A face's white margin is a tenth of its marker: on a darker table the margin's own
        // outline is a candidate that close, and the default distance rule dropped the marker.
        p->minMarkerDistanceRate = 0.01;
        p->cornerRefinementMethod = cv::aruco::CORNER_REFINE_SUBPIX;
        return p;
    }

    std::mutex mutex;
    std::optional<CubePose> latest;
    cv::Mat latestFrame;  // BGR
    bool frameChanged = false;
    std::shared_ptr<engine::Texture2D> texture;

    cv::VideoCapture capture;
    // A camera is read on a worker thread at its own pace.
    std::thread worker;
    std::atomic<bool> running{false};
    // A file plays on the engine clock: the frame shown is the one due at the time since start.
    double fileFramesPerSecond = 30;
    double fileStartTime = 0;
    std::int64_t fileFrame = -1;  // index of the frame last read

    std::optional<CubePose> Detect(const cv::Mat& bgr) {
        cv::Mat gray;
        cv::cvtColor(bgr, gray, cv::COLOR_BGR2GRAY);
        std::vector<std::vector<cv::Point2f>> corners;
        std::vector<int> ids;
        cv::aruco::detectMarkers(gray, dictionary, corners, ids, parameters);
        // Every cube marker in view (each id once, the largest if seen twice) pins the pose.
        std::array<int, 6> best{-1, -1, -1, -1, -1, -1};
        std::array<double, 6> bestArea{};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] < 0 || ids[i] > 5) continue;
            const auto id = static_cast<std::size_t>(ids[i]);
            const double area = std::fabs(cv::contourArea(corners[i]));
            if (area > bestArea[id]) {
                bestArea[id] = area;
                best[id] = static_cast<int>(i);
            }
        }
        std::vector<cv::Point3f> objectPoints;
        std::vector<cv::Point2f> imagePoints;
        for (int id = 0; id < 6; ++id) {
            const int i = best[static_cast<std::size_t>(id)];
            if (i < 0) continue;
            const auto cube = MarkerCorners(id, options.cube);
            for (int k = 0; k < 4; ++k) {
                objectPoints.push_back(ToOpenCv(cube[static_cast<std::size_t>(k)]));
                imagePoints.push_back(corners[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]);
            }
        }
        if (objectPoints.empty()) return std::nullopt;
        const double f = (bgr.cols * 0.5) / std::tan(options.horizontalFieldOfView * 0.5 * CV_PI / 180.0);
        const cv::Matx33d k(f, 0, bgr.cols * 0.5, 0, f, bgr.rows * 0.5, 0, 0, 1);
        cv::Vec3d rvec, tvec;
        // One face is a plane off the cube's origin: the iterative solver starts from its
        // homography (IPPE wants the plane through the origin). Two or three faces are not a
        // plane: SQPnP's global answer, refined.
        const bool oneFace = objectPoints.size() == 4;
        if (!cv::solvePnP(objectPoints, imagePoints, k, cv::noArray(), rvec, tvec, false,
                          oneFace ? cv::SOLVEPNP_ITERATIVE : cv::SOLVEPNP_SQPNP))
            return std::nullopt;
        if (!oneFace) cv::solvePnPRefineLM(objectPoints, imagePoints, k, cv::noArray(), rvec, tvec);
        cv::Matx33d r;
        cv::Rodrigues(rvec, r);
        CubePose pose;
        pose.position = ToEngine(tvec);  // the cube's centre is its origin
        pose.rotation = RotationToEngine(r);
        return pose;
    }

    // Makes `pose`, seen in `frame`, the latest detection and camera image.
    void Publish(const std::optional<CubePose>& pose, const cv::Mat& frame) {
        std::lock_guard lock(mutex);
        latest = pose;
        frame.copyTo(latestFrame);
        frameChanged = true;
    }

    void RunCamera() {
        cv::Mat frame;
        while (running) {
            if (!capture.read(frame) || frame.empty()) break;
            Publish(Detect(frame), frame);
        }
    }

    // Reads the file up to the frame due now, looping at its end, and detects in that frame.
    void AdvanceFile() {
        const double elapsed = engine::Time::unscaledTime() - fileStartTime;
        const auto due = static_cast<std::int64_t>(std::floor(elapsed * fileFramesPerSecond));
        if (due <= fileFrame) return;
        cv::Mat frame;
        bool read = false;
        while (fileFrame < due) {
            if (!capture.grab()) {
                // The end: start again, the loop's first frame due now.
                if (fileFrame < 0 || !capture.set(cv::CAP_PROP_POS_FRAMES, 0)) return;
                fileStartTime = engine::Time::unscaledTime();
                fileFrame = -1;
                AdvanceFile();
                return;
            }
            ++fileFrame;
            read = true;
        }
        if (read && capture.retrieve(frame) && !frame.empty()) Publish(Detect(frame), frame);
    }
};

CameraTracker::CameraTracker(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

CameraTracker::~CameraTracker() { Stop(); }

bool CameraTracker::Start(std::string& error) {
    Impl& d = *impl_;
    if (d.capture.isOpened()) return true;
    const std::string& file = d.options.videoFile;
    const bool opened = file.empty() ? d.capture.open(d.options.cameraDevice, cv::CAP_V4L2)
                                     : std::filesystem::is_regular_file(file) && d.capture.open(file, cv::CAP_FFMPEG);
    if (!opened) {
        error = file.empty() ? "no camera at " + d.options.cameraDevice : "cannot read " + file;
        return false;
    }
    if (file.empty()) {
        d.running = true;
        d.worker = std::thread([&d] { d.RunCamera(); });
        return true;
    }
    const double fps = d.capture.get(cv::CAP_PROP_FPS);
    d.fileFramesPerSecond = fps > 1 && fps < 1000 ? fps : 30;
    d.fileStartTime = engine::Time::unscaledTime();
    d.fileFrame = -1;
    return true;
}

void CameraTracker::Stop() {
    impl_->running = false;
    if (impl_->worker.joinable()) impl_->worker.join();
    if (impl_->capture.isOpened()) impl_->capture.release();
}

std::optional<CubePose> CameraTracker::Poll() {
    if (!impl_->options.videoFile.empty() && impl_->capture.isOpened()) impl_->AdvanceFile();
    std::lock_guard lock(impl_->mutex);
    return impl_->latest;
}

float CameraTracker::horizontalFieldOfView() const { return impl_->options.horizontalFieldOfView; }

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
