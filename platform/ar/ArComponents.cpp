#include "platform/ar/ArRuntime.h"

#include <algorithm>

namespace ar {

void CubeTarget::OnEnable() { ArRuntime::Get().targets.push_back(this); }

void CubeTarget::OnDisable() {
    std::erase(ArRuntime::Get().targets, this);
    Apply(std::nullopt, nullptr);
}

void CubeTarget::Apply(const std::optional<CubePose>& pose, engine::Camera* camera) {
    if (pose && camera) {
        const engine::Transform& cam = camera->transform();
        transform().SetPositionAndRotation(cam.TransformPoint(pose->position), cam.rotation() * pose->rotation);
    }
    bool now = pose.has_value();
    if (now == tracked_) return;
    tracked_ = now;
    if (auto* handler = GetComponent<TrackableEventHandler>()) {
        if (now) handler->onTargetFound.Invoke();
        else handler->onTargetLost.Invoke();
    }
}

void ArTracker::OnFrame() {
    ArRuntime& rt = ArRuntime::Get();
    if (rt.paused || !isInitialized()) return;
    std::optional<CubePose> pose = rt.source->Poll();
    engine::Camera* camera = arCamera ? arCamera.get() : engine::Camera::main();
    auto targets = rt.targets;
    for (CubeTarget* t : targets) t->Apply(pose, camera);
}

void ArTracker::OnDisable() {
    // A stopped tracker sees nothing.
    auto targets = ArRuntime::Get().targets;
    for (CubeTarget* t : targets) t->Apply(std::nullopt, nullptr);
}

}  // namespace ar
