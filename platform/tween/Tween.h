#pragma once
// A handle to one tween. Settings return the handle so they chain after creation; every
// operation on a handle whose tween has ended does nothing. A handle must not outlive the
// `Tweens` that made it.
#include "platform/tween/TweenPoolBase.h"

#include <cstdint>

namespace tween {

class Tween {
public:
    Tween() = default;

    // State
    bool IsActive() const;   // not yet completed or killed
    bool IsPlaying() const;  // active and not paused

    // Settings (before the tween starts, except the callback and the identifiers)
    Tween& SetEase(Ease ease);
    Tween& SetId(TweenId id);
    Tween& SetTarget(TweenTarget target);  // also ends the tween quietly once the target is gone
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
    Tween(detail::TweenPoolBase* pool, std::uint32_t slot);

    detail::TweenPoolBase* pool_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace tween
