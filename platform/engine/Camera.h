#pragma once
// Cameras: projection, view, conversions between world, viewport and screen points, and the
// per-camera render settings the renderer reads. Left-handed: the camera looks along its +z.
// Viewport points are 0..1 from the bottom-left; screen points are pixels from the bottom-left;
// the z of a viewport or screen point is the distance along the camera's forward.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"

#include <optional>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class StereoTargetEye { Both, Left, Right, None };

class RenderTexture;

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;
    unsigned cullingMask = ~0u;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    float depth = 0.f;                  // lower depth draws first
    Rect rect{0, 0, 1, 1};              // normalised viewport
    StereoTargetEye stereoTargetEye = StereoTargetEye::Both;
    RenderTexture* targetTexture = nullptr;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // Pixel size of what the camera draws into (its target texture, or the screen).
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    // The view matrix (world to camera), unless one was set explicitly.
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m) { customView_ = m; }
    void ResetWorldToCameraMatrix() { customView_.reset(); }
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) { customProjection_ = m; }
    void ResetProjectionMatrix() { customProjection_.reset(); }

    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

    // Raised around each camera's rendering.
    static Event<Camera*>& onPreRender();
    static Event<Camera*>& onPostRender();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<Matrix4x4> customView_;
    std::optional<Matrix4x4> customProjection_;
};

}  // namespace engine
