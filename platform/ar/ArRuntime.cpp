/*
 * Runs the life cycle of the AR runtime: choosing a tracker source, starting it, and pausing.
 * Start() installs a source through UseSource() and then calls Initialize(), which starts it and
 * leaves the state at Initializing. The step to Initialized happens inside initState(), so
 * something has to keep asking, as ArTracker does each frame. The state lives in the ArRuntime
 * service of the current engine.
 */
#include "platform/ar/ArRuntime.h"

namespace ar {

// Begins with a simulated tracker, so that source can be used before UseSource() is called.
ArRuntime::ArRuntime() : source(std::make_unique<SimulatedTracker>(true)) {}
ArRuntime::~ArRuntime() {
    if (source) source->Stop();
}

ArRuntime& ArRuntime::Get() { return engine::Engine::Current().service<ArRuntime>(); }

std::optional<CubePose> SimulatedTracker::Poll() {
    if (!found_) return std::nullopt;
    return pose;
}

void Initialize() {
    ArRuntime& rt = ArRuntime::Get();
    // A second call while starting or running does nothing; after Failed the source is tried
    // again.
    if (rt.state == InitState::Initialized || rt.state == InitState::Initializing) return;
    std::string error;
    if (!rt.source->Start(error)) {
        rt.state = InitState::Failed;
        engine::Log::Error("AR runtime failed to start: {}", error);
        rt.initError.Invoke(1, error);
        return;
    }
    rt.state = InitState::Initializing;
    rt.readyFrame = engine::Time::frameCount() + 1;
}

// A query with a side effect: asked for in frame 10, the start has readyFrame 11, and the first
// call from frame 11 on raises onStarted.
InitState initState() {
    ArRuntime& rt = ArRuntime::Get();
    // Initialisation completes a frame after it was asked for, like a device camera's start.
    if (rt.state == InitState::Initializing && engine::Time::frameCount() >= rt.readyFrame) {
        // Set before the event, so a listener that calls initState() does not raise it again.
        rt.state = InitState::Initialized;
        rt.started.Invoke();
    }
    return rt.state;
}

bool isInitialized() { return initState() == InitState::Initialized; }
engine::Event<int, const std::string&>& onInitError() { return ArRuntime::Get().initError; }
engine::Event<>& onStarted() { return ArRuntime::Get().started; }
engine::Event<bool>& onPaused() { return ArRuntime::Get().pausedChanged; }

void SetPaused(bool paused) {
    ArRuntime& rt = ArRuntime::Get();
    if (rt.paused == paused) return;
    rt.paused = paused;
    rt.pausedChanged.Invoke(paused);
}

// The new source is not started here: the state goes back to NotStarted, and Initialize() must
// follow. Dropping worldPose lets the new source set its own anchor.
void UseSource(std::unique_ptr<TrackerSource> source) {
    ArRuntime& rt = ArRuntime::Get();
    if (rt.source) rt.source->Stop();
    rt.source = std::move(source);
    rt.worldPose.reset();
    rt.state = InitState::NotStarted;
}

TrackerSource& source() { return *ArRuntime::Get().source; }

void Start(const SourceSettings& settings) {
    if (!settings.videoFile.empty()) {
        CameraTracker::Options options;
        options.videoFile = settings.videoFile;
        UseSource(std::make_unique<CameraTracker>(options));
        engine::Log::Info("AR source: the video file {} played as the camera", settings.videoFile);
    } else if (!settings.cameraDevice.empty()) {
        CameraTracker::Options options;
        options.cameraDevice = settings.cameraDevice;
        UseSource(std::make_unique<CameraTracker>(options));
        engine::Log::Info("AR source: the camera {}", settings.cameraDevice);
    } else {
        UseSource(std::make_unique<SimulatedTracker>(true));
        engine::Log::Info("AR source: the simulated cube floating ahead (T or the script's found/lost)");
    }
    Initialize();
}

bool SetFocusMode(FocusMode mode) {
    // The mode is just stored and each request accepted, so focusMode() returns the last one set.
    // The torch works the same way.
    ArRuntime::Get().focus = mode;
    return true;
}
FocusMode focusMode() { return ArRuntime::Get().focus; }
bool SetTorch(bool on) {
    ArRuntime::Get().torch = on;
    return true;
}
bool torch() { return ArRuntime::Get().torch; }

}  // namespace ar
