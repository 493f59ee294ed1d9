/*
 * Forwards a handle's settings and actions to its tween's records in the pool. Every operation
 * first checks IsActive, which compares the handle's generation with the slot's, so a handle left
 * over from an ended tween changes nothing.
 */
#include "platform/tween/Tween.h"

namespace tween {

using namespace detail;

bool Tween::IsPlaying() const { return IsActive() && !(pool_->Clock(slot_).flags & kPaused); }

Tween& Tween::SetDelay(float seconds) {
    // A delay is kept as negative elapsed time: 0.5 seconds becomes -0.5, and the step leaves the
    // tween unstarted until it climbs to zero.
    if (IsActive() && !(pool_->Clock(slot_).flags & kStarted))
        pool_->Clock(slot_).elapsed = -Seconds(seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (!IsActive()) return *this;
    pool_->Control(slot_).loops = count == 0 ? 1 : count;
    SetFlag(pool_->Clock(slot_).flags, kYoyo, type == LoopType::Yoyo);
    return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
    if (IsActive()) SetFlag(pool_->Clock(slot_).flags, kUnscaled, mode == TimeMode::Unscaled);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (IsActive()) SetFlag(pool_->Clock(slot_).flags, kRelative, relative);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (IsActive()) pool_->Extras(slot_).onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (IsActive()) pool_->Clock(slot_).flags |= kPaused;
}

void Tween::Play() {
    if (IsActive()) pool_->Clock(slot_).flags &= ~kPaused;
}

void Tween::Complete() { Kill(true); }

void Tween::Kill(bool complete) {
    if (IsActive()) pool_->Kill(slot_, complete);
}

}  // namespace tween
