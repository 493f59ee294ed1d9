/*
 * Keeps one shared list of the enabled cameras and converts points between world, viewport and
 * screen space. OnEnable and OnDisable maintain the list that main() and allCameras() read. The
 * conversions rest on the view and projection matrices, where an explicitly set matrix wins over
 * the computed one, and on pixelRect(), which scales the normalised rect by the size of the
 * target. The screen-space methods chain through viewport space, so a change to the viewport
 * methods reaches them too.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/RenderTexture.h"  // sizes only (inline)

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// Searches in enabling order, so disabling and re-enabling a tagged camera puts it behind other
// tagged ones. Null when no enabled camera has the tag.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->sceneObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list: enabling or disabling a camera while walking it invalidates the walk.
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

Event<Camera*>& Camera::onPreRender() {
    static Event<Camera*> e;
    return e;
}
Event<Camera*>& Camera::onPostRender() {
    static Event<Camera*> e;
    return e;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// A target of 1920 by 1080 with a rect half as wide gives 960 / 1080, about 0.89. A viewport
// without height yields 1 instead of a division by zero.
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (customView_) return *customView_;
    const Transform& t = transform();
    // The scale is fixed at 1 so that the object's own scale does not distort the view.
    return glm::inverse(Math::TRS(t.position(), t.rotation(), Vector3(1)));
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return *customProjection_;
    if (orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 2 shows a box 20 wide and
        // 10 high.
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
    Vector4 clip = projectionMatrix() * view;
    // In perspective, clip.w is the distance along forward, so a point in the camera's own plane
    // would divide by zero; it maps to the viewport's centre.
    if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
    return {(clip.x / clip.w + 1.f) * 0.5f, (clip.y / clip.w + 1.f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    // Unproject a point on the near plane, then walk vp.z along the camera's forward.
    Matrix4x4 invProj = glm::inverse(projectionMatrix());
    Vector4 ndc(vp.x * 2.f - 1.f, vp.y * 2.f - 1.f, -1.f, 1.f);
    Vector4 view = invProj * ndc;
    view /= view.w;
    Vector3 dir = Vector3(view);
    // In perspective the near-plane point is scaled until its z is vp.z: (0.1, 0, 0.3) with vp.z 3
    // becomes (1, 0, 3). Orthographic x and y do not change with depth.
    Vector3 viewPoint = orthographic ? Vector3(view.x, view.y, vp.z) : dir * (vp.z / dir.z);
    Matrix4x4 camToWorld = glm::inverse(worldToCameraMatrix());
    return Math::MultiplyPoint(camToWorld, viewPoint);
}

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    Matrix4x4 camToWorld = glm::inverse(worldToCameraMatrix());
    Matrix4x4 invProj = glm::inverse(projectionMatrix());
    Vector4 nearPoint = invProj * Vector4(vp.x * 2.f - 1.f, vp.y * 2.f - 1.f, -1.f, 1.f);
    nearPoint /= nearPoint.w;
    Vector3 origin, direction;
    if (orthographic) {
        origin = Math::MultiplyPoint(camToWorld, Vector3(nearPoint));
        direction = Math::MultiplyVector(camToWorld, Vec3::forward);
    } else {
        origin = Math::MultiplyPoint(camToWorld, Vector3(nearPoint));
        // The camera is the origin of view space, so the near point is also the direction towards
        // it. Orthographic rays all run along forward instead.
        direction = Math::MultiplyVector(camToWorld, Vector3(nearPoint));
    }
    return Ray(origin, direction);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& sp) const {
    Rect r = pixelRect();
    // With a viewport starting at x 960 and 960 wide, pixel 1440 gives 0.5. An empty viewport
    // gives 0 on that axis.
    return {r.width > 0 ? (sp.x - r.x) / r.width : 0.f, r.height > 0 ? (sp.y - r.y) / r.height : 0.f, sp.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Ray Camera::ScreenPointToRay(const Vector3& sp) const { return ViewportPointToRay(ScreenToViewportPoint(sp)); }
Vector3 Camera::WorldToScreenPoint(const Vector3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& sp) const { return ViewportToWorldPoint(ScreenToViewportPoint(sp)); }

}  // namespace engine
