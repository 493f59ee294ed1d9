/*
 * Moves a receiver transform towards a source through UpdateTracking, with Source and Receiver
 * deciding which side leads. The frame and after-frame callbacks both call it, so a pair is
 * stepped twice per frame and each damped step uses half the frame time. While the component is
 * disabled, the same two steps can come from the MonoMaster events instead.
 */
#include "VantorelUtils/TrackTransform.h"

#include "VantorelUtils/MonoMaster.h"

#include <cmath>

using namespace engine;

namespace Vantorel::Utils {

namespace {
// The interpolation fraction of one smoothing step; hostile lags (NaN, negative, above 1)
// snap instead of leaving the receiver at a non-finite place.
float DampFraction(float smoothing, float dt) {
    // The smoothing value is the share of the distance left after one second: at 0.01 and a dt of
    // 0.5 the power is 0.1, so one step covers 0.9 and two such steps leave 0.01.
    const float t = 1.f - std::pow(smoothing, dt);
    return std::isfinite(t) ? Math::Clamp01(t) : 1.f;
}
const char* Flag(bool on) { return on ? "True" : "False"; }
}  // namespace

TrackTransform* TrackTransform::Track(Transform* source, Transform* reciever, int properties, int positionMask) {
    return TrackAs<TrackTransform>(source, reciever, properties, positionMask);
}

Vector3 TrackTransform::Damp(const Vector3& source, const Vector3& target, float smoothing, float dt) {
    return Math::Lerp(source, target, DampFraction(smoothing, dt));
}

Quaternion TrackTransform::Damp(const Quaternion& source, const Quaternion& target, float smoothing, float dt) {
    const float t = DampFraction(smoothing, dt);
    // The nearer of the two equal quaternions, so the turn takes the short way.
    const Quaternion to = glm::dot(source, target) < 0 ? -target : target;
    // A weighted sum of two unit quaternions is generally shorter than unit length, hence the
    // normalisation before it serves as a rotation.
    const Quaternion q = source * (1.f - t) + to * t;
    return glm::normalize(q);
}

Transform* TrackTransform::Source() const {
    return reverseTargetRelationship ? &transform() : target ? &target->transform() : nullptr;
}

Transform* TrackTransform::Receiver() const {
    return reverseTargetRelationship ? (target ? &target->transform() : nullptr) : &transform();
}

void TrackTransform::UpdateTracking() {
    ResolveTarget();
    Transform* source = Source();
    Transform* receiver = Receiver();
    if (!source || !receiver) return;
    // The step that changes the parent does nothing else, so the properties are first copied on
    // the next call and trackJustOnce is not used up here.
    if (parentToTransform && receiver->parent() != source) {
        receiver->SetParent(source, true);
        return;
    }
    if (trackJustOnce && hasBeenTracked) return;
    // Copying the mode into the flag also clears it while the mode is off, so switching
    // trackJustOnce on later still gives one more step.
    hasBeenTracked = trackJustOnce;
    if (properties & Position) TrackPosition(*source, *receiver);
    if (properties & Rotation) TrackRotation(*source, *receiver);
    if (properties & Scale) receiver->SetLocalScale(source->localScale());
}

void TrackTransform::TrackPosition(Transform& source, Transform& receiver) {
    Vector3 offset = positionOffset;
    // Target means the target object's own axes, even in reverse mode, where that object is the
    // receiver. Without a target the offset is applied as it stands.
    if (positionOffsetSpace == OffsetSpace::Target && target) {
        offset = Math::MultiplyVector(target->transform().localToWorldMatrix(), positionOffset);
    } else if (positionOffsetSpace == OffsetSpace::This) {
        offset = Math::MultiplyVector(transform().localToWorldMatrix(), positionOffset);
    }
    Vector3 desired = source.position() + offset;
    const Vector3 current = receiver.position();
    // An axis outside the mask takes the receiver's current value, so damping has no distance to
    // close on it; a mask of 5 (X and Z) leaves y alone.
    if (!(positionMask & X)) desired.x = current.x;
    if (!(positionMask & Y)) desired.y = current.y;
    if (!(positionMask & Z)) desired.z = current.z;
    if (positionLag != 0) desired = Damp(current, desired, positionLag, Time::deltaTime() * 0.5f);
    receiver.SetPosition(desired);
}

void TrackTransform::TrackRotation(Transform& source, Transform& receiver) {
    Vector3 up = Vec3::up;
    if (upDirection == OffsetSpace::Target && target) up = target->transform().up();
    else if (upDirection == OffsetSpace::This) up = transform().up();
    Vector3 forward = source.forward();
    // Removes the part of forward that lies along up: (0, 0.6, 0.8) with up (0, 1, 0) becomes (0,
    // 0, 0.8) and then (0, 0, 1).
    if (forceMaintainUp) forward = Math::Normalized(forward - glm::dot(forward, up) * up);
    // Multiplied on the right, the offset turns about the axes of the look rotation, not those of
    // the world.
    Quaternion rotation = Math::LookRotation(forward, up) * Math::Euler(rotationOffset);
    if (rotationLag != 0) rotation = Damp(receiver.rotation(), rotation, rotationLag, Time::deltaTime() * 0.5f);
    receiver.SetRotation(rotation);
}

void TrackTransform::OnCreate() {
    if (!target || !parentToTransform) return;
    UpdateTracking();
    Transform* source = Source();
    Transform* receiver = Receiver();
    if (!source || !receiver) return;
    Log::Info("{} Transform is tracking {} (ReverseMode:{};ParentTransform:{})", receiver->sceneObject()->name(),
              source->sceneObject()->name(), Flag(reverseTargetRelationship), Flag(parentToTransform));
}

void TrackTransform::OnEnable() { SetDispatcherRegistration(false); }

// Hands the steps to the dispatcher when tracking must go on while disabled. OnEnable takes them
// back, or both routes would step the pair.
void TrackTransform::OnDisable() {
    if (trackWhenDisabled) SetDispatcherRegistration(true);
}

void TrackTransform::OnDestroy() { SetDispatcherRegistration(false); }

void TrackTransform::OnAppQuit() { DestroyImmediate(this); }

void TrackTransform::OnFrame() { UpdateTracking(); }

void TrackTransform::OnAfterFrame() { UpdateTracking(); }

void TrackTransform::SetDispatcherRegistration(bool registered) {
    // Makes repeated calls harmless: no handler is added twice, and OnDestroy after OnEnable has
    // nothing left to remove.
    if (registered == registered_) return;
    registered_ = registered;
    if (registered) {
        MonoMaster::onUpdate().Add(this, &TrackTransform::UpdateTracking);
        MonoMaster::onLateUpdate().Add(this, &TrackTransform::UpdateTracking);
    } else {
        MonoMaster::onUpdate().Remove(this, &TrackTransform::UpdateTracking);
        MonoMaster::onLateUpdate().Remove(this, &TrackTransform::UpdateTracking);
    }
}

}  // namespace Vantorel::Utils
