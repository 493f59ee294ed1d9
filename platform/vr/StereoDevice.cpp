/*
 * Keeps the stereo settings in one engine service and uses them in two places: a pre-render hook
 * turns tracked cameras to the device attitude, and ComputeEyeView derives an eye's view,
 * projection and half of the screen from a camera and the current viewer profile. LoadDevice and
 * the on/off setters change that shared state, so later renders and eye views pick it up.
 */
#include "platform/vr/StereoDevice.h"

#include "platform/engine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace vr {

StereoDevice::StereoDevice() {
    engine::Camera::onPreRender().Add(this, [this](engine::Camera* c) { BeforeCameraRenders(c); });
}

// The hook captures this, so it must not outlive the object.
StereoDevice::~StereoDevice() { engine::Camera::onPreRender().Remove(this); }

StereoDevice& StereoDevice::Get() { return engine::Engine::Current().service<StereoDevice>(); }

void StereoDevice::BeforeCameraRenders(engine::Camera* camera) {
    if (!stereo || untrackedCameras.count(camera->instanceId())) return;
    CenterEye eye = GetCenterEye();
    // Replaces the camera's own local rotation on each render; the rotation of a parent still
    // applies on top.
    if (eye.valid) camera->transform().SetLocalRotation(eye.rotation);
}

namespace {

// Viewer names are typed by people: "Fold-out viewer" finds "fold-out viewer".
bool SameViewerName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The size test has to come first: this form of std::equal reads as many characters from b as
    // a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

}  // namespace

bool LoadDevice(std::string_view name) {
    StereoDevice& d = StereoDevice::Get();
    auto profiles = engine::Resources::Load<std::vector<ViewerProfile>>("VR/Viewers");
    if (profiles)
        for (const auto& p : *profiles)
            if (SameViewerName(p.name, name)) {
                d.profile = p;
                engine::Log::Info("Loaded stereo viewer device {}", p.name);
                return true;
            }
    engine::Log::Warning("Stereo viewer device '{}' is unknown; using the default viewer", name);
    // Also reached when the asset did not load. The profile used before is not kept.
    d.profile = ViewerProfile{};
    return false;
}

const std::string& loadedDeviceName() { return StereoDevice::Get().profile.name; }
const ViewerProfile& profile() { return StereoDevice::Get().profile; }

void SetStereoEnabled(bool on) { StereoDevice::Get().stereo = on; }
bool stereoEnabled() { return StereoDevice::Get().stereo; }
void SetTargetEye(engine::Camera& camera, engine::StereoTargetEye eye) { camera.stereoTargetEye = eye; }

void SetAutoHeadTracking(engine::Camera& camera, bool on) {
    // The set holds the exceptions, so a camera nobody has configured is head-tracked.
    auto& untracked = StereoDevice::Get().untrackedCameras;
    if (on) untracked.erase(camera.instanceId());
    else untracked.insert(camera.instanceId());
}

bool autoHeadTracking(const engine::Camera& camera) {
    return StereoDevice::Get().untrackedCameras.count(camera.instanceId()) == 0;
}

CenterEye GetCenterEye() {
    if (!StereoDevice::Get().centreEyeAvailable) return {};
    return {true, engine::Input::gyroAttitude()};
}

void SetCenterEyeAvailable(bool available) { StereoDevice::Get().centreEyeAvailable = available; }

EyeView ComputeEyeView(const engine::Camera& camera, Eye eye) {
    const ViewerProfile& p = profile();
    const engine::Transform& t = camera.transform();
    // Half the separation to each side: 0.064 m puts the eyes 0.032 m left and right of the
    // camera.
    float side = eye == Eye::Left ? -0.5f : 0.5f;
    engine::Vector3 position = t.position() + t.right() * (p.lensSeparation * side);
    EyeView v;
    v.view = glm::inverse(engine::Math::TRS(position, t.rotation(), engine::Vector3(1)));
    engine::Rect pixels = camera.pixelRect();
    // Each eye has half the width: 1920 x 1080 gives 960 / 1080, about 0.89. A rectangle without
    // height gets 1, which avoids a division by zero.
    float aspect = pixels.height > 0 ? pixels.width * 0.5f / pixels.height : 1.f;
    v.projection = glm::perspectiveLH_NO(p.fieldOfView * engine::Math::kDeg2Rad, aspect, camera.nearClipPlane,
                                         camera.farClipPlane);
    v.viewport = eye == Eye::Left ? engine::Rect(0, 0, 0.5f, 1) : engine::Rect(0.5f, 0, 0.5f, 1);
    return v;
}

}  // namespace vr
