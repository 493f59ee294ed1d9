#pragma once
// A handle to one tween. Settings return the handle so they chain after creation; every
// operation on a handle whose tween has ended does nothing. A handle must not outlive the
// `Tweens` that made it.
#include "platform/tween/TweenPoolBase.h"

#include <cstdint>
#include <utility>

namespace tween {

class Tween {
public:
    Tween() = default;

    // State
    bool IsActive() const { return pool_ && pool_->IsActive(slot_, generation_); }  // not yet completed or killed
    bool IsPlaying() const;  // active and not paused

    // Settings (before the tween starts, except the callback and the identifiers)
    Tween& SetEase(Ease ease) {
        if (IsActive()) pool_->Clock(slot_).ease = ease;
        return *this;
    }
    Tween& SetId(TweenId id) {
        if (IsActive()) pool_->SetId(slot_, std::move(id));
        return *this;
    }
    // Also ends the tween quietly once the target is gone.
    Tween& SetTarget(TweenTarget target) {
        if (IsActive()) pool_->SetTarget(slot_, std::move(target));
        return *this;
    }
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // count < 0: forever
    Tween& SetTimeMode(TimeMode mode);
    Tween& SetRelative(bool relative = true);  // the end value is an offset from the start
    Tween& OnComplete(Callback callback);

    // Actions
    void Pause();
    void Play();
    void Complete();  // jumps to the end value, runs the completion callback, ends
    void Kill(bool complete = false);

private:
    friend class Tweens;
    friend class Sequence;
    Tween(detail::TweenPoolBase* pool, std::uint32_t slot)
        : pool_(pool), slot_(slot), generation_(pool->Clock(slot).generation) {}

    detail::TweenPoolBase* pool_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace tween
