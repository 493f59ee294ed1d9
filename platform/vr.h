#pragma once
// The mobile VR kind: the stereo viewer device, stereo rendering, per-camera head tracking,
// the centre-eye input, and the per-eye views the renderer draws.
#include "platform/engine/Camera.h"
#include "platform/engine/Json.h"
#include "platform/engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace vr {

// A stereo viewer: lens geometry and the barrel distortion of its lenses.
struct ViewerProfile {
    std::string name = "Default";
    float lensSeparation = 0.064f;  // metres between the eye cameras
    float fieldOfView = 90.f;       // vertical, degrees, per eye
    float k1 = 0.22f;               // radial distortion: r' = r (1 + k1 r^2 + k2 r^4)
    float k2 = 0.24f;
};
TW_RECORD(ViewerProfile, name, lensSeparation, fieldOfView, k1, k2)

// ---- device ----
// Loads the viewer named `name` (any letter case) from the "VR/Viewers" data asset (a list of
// profiles). An unknown name puts the default profile in use, logs a warning and returns false.
bool LoadDevice(std::string_view name);
// The name of the profile in use.
const std::string& loadedDeviceName();
const ViewerProfile& profile();

// ---- stereo ----
void SetStereoEnabled(bool on);
bool stereoEnabled();
void SetTargetEye(engine::Camera& camera, engine::StereoTargetEye eye);

// ---- head tracking ----
// While stereo is on, a head-tracked camera turns with the centre eye just before it renders.
void SetAutoHeadTracking(engine::Camera& camera, bool on);
bool autoHeadTracking(const engine::Camera& camera);

// ---- centre-eye input ----
struct CenterEye {
    bool valid = false;
    engine::Quaternion rotation{1, 0, 0, 0};
};
// The device attitude of the input source; invalid while the device is unavailable.
CenterEye GetCenterEye();
void SetCenterEyeAvailable(bool available);

// ---- eye views ----
enum class Eye { Left, Right };
struct EyeView {
    engine::Matrix4x4 view{1.f};
    engine::Matrix4x4 projection{1.f};
    engine::Rect viewport;  // normalised: left half or right half
};
EyeView ComputeEyeView(const engine::Camera& camera, Eye eye);

}  // namespace vr
