/*
 * Moves the cube targets to where the tracker source sees the cube and reports when it is found or
 * lost. Enabled targets register themselves in the shared ArRuntime. ArTracker polls the source
 * once a frame, works out the pose and the transform it is relative to, and hands both to
 * CubeTarget::Apply().
 */
#include "platform/ar/ArRuntime.h"

#include <algorithm>
#include <cmath>

namespace ar {

void CubeTarget::OnEnable() { ArRuntime::Get().targets.push_back(this); }

void CubeTarget::OnDisable() {
    std::erase(ArRuntime::Get().targets, this);
    Apply(std::nullopt, nullptr);
}

void CubeTarget::Apply(const std::optional<CubePose>& pose, const engine::Transform* seenFrom) {
    if (pose && seenFrom)
        transform().SetPositionAndRotation(seenFrom->TransformPoint(pose->position), seenFrom->rotation() * pose->rotation);
    bool now = pose.has_value();
    if (now == tracked_) return;
    // Stored before the events go out, so a handler that asks tracked() gets the new state.
    tracked_ = now;
    if (auto* handler = GetComponent<TrackableEventHandler>()) {
        if (now) handler->onTargetFound.Invoke();
        else handler->onTargetLost.Invoke();
    }
}

namespace {

// The vertical field of view that shows the camera image as the renderer fits it to the
// camera's viewport (filling it, cropping what overhangs), so the cube lands on its picture.
float FieldOfViewShowing(const engine::Texture2D& image, float horizontalDegrees, const engine::Camera& camera) {
    const engine::Rect r = camera.pixelRect();
    const float viewAspect = r.height > 0 ? r.width / r.height : 1.f;
    const float imageAspect = static_cast<float>(image.width()) / static_cast<float>(image.height());
    const float halfWidth = std::tan(horizontalDegrees * 0.5f * engine::Math::kDeg2Rad);  // at unit depth
    // At 60 degrees across, halfWidth is 0.577. A 4:3 image in a 16:9 view is cropped in height:
    // 0.577 / 1.778 = 0.325, about 36 degrees in all.
    const float halfHeight = imageAspect > viewAspect ? halfWidth / imageAspect : halfWidth / viewAspect;
    return 2.f * std::atan(halfHeight) * engine::Math::kRad2Deg;
}

}  // namespace

void ArTracker::OnFrame() {
    ArRuntime& rt = ArRuntime::Get();
    // isInitialized() also completes a pending start. While paused, targets keep their last state.
    if (rt.paused || !isInitialized()) return;
    std::optional<CubePose> pose = rt.source->Poll();
    engine::Camera* camera = arCamera ? arCamera.get() : engine::Camera::main();
    if (pose && camera && rt.source->fixedInWorld()) {
        const engine::Transform& cam = camera->transform();
        // Only the first pose sets the anchor; later frames turn it back into camera axes, so
        // Apply() finds the same world place after the camera has moved.
        if (!rt.worldPose) rt.worldPose = CubePose{cam.TransformPoint(pose->position), cam.rotation() * pose->rotation};
        pose = CubePose{cam.InverseTransformPoint(rt.worldPose->position), glm::inverse(cam.rotation()) * rt.worldPose->rotation};
    }
    if (auto image = rt.source->image(); image && camera && image->width() > 0 && image->height() > 0)
        camera->fieldOfView = FieldOfViewShowing(*image, rt.source->horizontalFieldOfView(), *camera);
    const engine::Transform* seenFrom = camera ? &camera->transform() : nullptr;
    if (!rt.source->fixedInWorld() && filmingMount) seenFrom = &filmingMount->transform();
    // A copy, since a found or lost handler may enable or disable targets and so change the list
    // during the loop.
    auto targets = rt.targets;
    for (CubeTarget* t : targets) t->Apply(pose, seenFrom);
}

void ArTracker::OnDisable() {
    // A stopped tracker sees nothing.
    auto targets = ArRuntime::Get().targets;
    for (CubeTarget* t : targets) t->Apply(std::nullopt, nullptr);
}

}  // namespace ar
