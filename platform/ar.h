#pragma once
// The AR kind: the marker-tracking runtime, its tracker component, the cube target with its
// found/lost handler, and the device camera (focus mode, torch, the image behind the AR
// camera). Detections come from a tracker source: a simulated one (found and lost by script
// or key), or a camera tracker that finds the six-marker cube in frames from a camera or a
// video file.
#include "platform/engine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ar {

// ---- runtime ----
enum class InitState { NotStarted, Initializing, Initialized, Failed };
// Starts the runtime with the current tracker source; it reports initialised in a later frame,
// or raises onInitError and reports Failed.
void Initialize();
InitState initState();
bool isInitialized();
engine::Event<int, const std::string&>& onInitError();  // code, message
engine::Event<>& onStarted();
engine::Event<bool>& onPaused();  // paused (true) or resumed (false)
void SetPaused(bool paused);      // the host, when the app is sent away or comes back

// ---- tracker sources ----
// Where the cube is relative to the camera that saw it (engine axes), when it is seen.
struct CubePose {
    engine::Vector3 position{0, 0, 0};
    engine::Quaternion rotation{1, 0, 0, 0};
};

class TrackerSource {
public:
    virtual ~TrackerSource() = default;
    // False with a message when the source cannot start (no camera, unreadable file).
    virtual bool Start(std::string& error) = 0;
    virtual void Stop() {}
    // The detection of the latest frame; polled once per frame while tracking runs.
    virtual std::optional<CubePose> Poll() = 0;
    // The latest camera image, for drawing behind the AR camera (empty without one).
    virtual std::shared_ptr<engine::Texture2D> image() { return nullptr; }
    // The horizontal field of view of that image, degrees.
    virtual float horizontalFieldOfView() const { return 60.f; }
    // True when the cube stays where it was first seen while the camera moves: its first pose
    // is fixed in the world, and later polls only say whether it is seen.
    virtual bool fixedInWorld() const { return false; }
};

// Found/lost set by hand, by a key, or by the input script's "found"/"lost" commands. Its
// cube floats where it is first seen, 0.5 m straight ahead of the camera, upright, its front
// face turned to the camera (what the camera tracker reports for the front face seen
// head-on), and stays there in the world as the camera turns, so the view can be turned onto
// any part of what stands on it.
class SimulatedTracker : public TrackerSource {
public:
    explicit SimulatedTracker(bool found = false) : found_(found) {}
    bool Start(std::string&) override { return true; }
    std::optional<CubePose> Poll() override;
    bool fixedInWorld() const override { return true; }
    void SetFound(bool found) { found_ = found; }
    bool found() const { return found_; }
    CubePose pose{{0, 0, 0.5f}, {0, 0, 1, 0}};  // half a turn about y

private:
    bool found_;
};

// The printed cube: six markers of the 4x4 dictionary, ids 0-5, one per face.
struct CubeGeometry {
    float edge = 0.06f;        // cube edge, metres
    float markerSize = 0.05f;  // printed marker side, metres
};

// Finds the cube in camera frames with OpenCV's ArUco detector; every marker in view pins the
// pose. Frames come from a camera (V4L2, read on a worker thread at its own pace), from a
// video file played as the camera on the engine clock (looping), or are handed in with
// ProcessFrame.
class CameraTracker : public TrackerSource {
public:
    struct Options {
        std::string videoFile;  // empty: the camera below
        std::string cameraDevice = "/dev/video0";
        CubeGeometry cube;
        float horizontalFieldOfView = 60.f;  // the camera's, for the pose
    };
    explicit CameraTracker(Options options);
    ~CameraTracker() override;

    bool Start(std::string& error) override;
    void Stop() override;
    std::optional<CubePose> Poll() override;
    std::shared_ptr<engine::Texture2D> image() override;
    float horizontalFieldOfView() const override;

    // Detects the cube in one BGR frame (8 bits a channel, rows top-down) and makes it the
    // latest detection.
    std::optional<CubePose> ProcessFrame(const std::uint8_t* bgr, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The runtime's source (a simulated tracker that sees the cube, until one is set).
void UseSource(std::unique_ptr<TrackerSource> source);
TrackerSource& source();

// ---- start-up ----
// Where the camera frames come from: a camera device, a video file played as the camera, or
// (both empty) none: the simulated marker-less float.
struct SourceSettings {
    std::string cameraDevice;  // e.g. "/dev/video0"
    std::string videoFile;     // wins over the device
};
// Makes that source the runtime's, logs which one runs, and initialises the runtime.
void Start(const SourceSettings& settings);

// ---- device camera ----
enum class FocusMode { Normal, TriggerAuto, ContinuousAuto, Infinity, Macro };
bool SetFocusMode(FocusMode mode);  // false when the camera refuses it
FocusMode focusMode();
bool SetTorch(bool on);
bool torch();

// ---- components ----
// The multi-image cube target. While the tracker runs and sees the cube, the target's object
// is placed where the cube is relative to the camera that saw it; found and lost go to its handler.
class CubeTarget : public engine::Component {
public:
    bool tracked() const { return tracked_; }
    void OnEnable() override;
    void OnDisable() override;
    // Called by the tracker with this frame's detection.
    void Apply(const std::optional<CubePose>& pose, const engine::Transform* seenFrom);

private:
    bool tracked_ = false;
};

// Reports found and lost once per change.
class TrackableEventHandler : public engine::Component {
public:
    engine::Event<> onTargetFound;
    engine::Event<> onTargetLost;
};

// The tracker component that the camera rig enables and disables: while it is enabled and
// the runtime has initialised, it polls the source once per frame, updates every target, and
// gives the AR camera the field of view of the camera image drawn behind it.
class ArTracker : public engine::Component {
public:
    engine::Ref<engine::Camera> arCamera;  // the camera the cube is placed relative to
    // Where a camera that films on its own (a device or a video file) stands before the
    // device's attitude turns the view: the cube it sees is placed from there, so that the
    // attitude (keys, drag, the input script) looks round the world as it does round the
    // simulated cube. Empty: from the AR camera.
    engine::Ref<engine::SceneObject> filmingMount;
    void OnFrame() override;
    void OnDisable() override;
};

}  // namespace ar
