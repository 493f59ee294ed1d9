#pragma once
// A handle to a sequence: child tweens and callbacks placed on one timeline that plays as a
// single tween. Children are placed before the sequence first advances (a child's own delay
// and loops count towards its place); from then on the timeline is fixed. A child's start
// value is read when the timeline first reaches it and kept for later loops.
#include "platform/tween/SequencePool.h"
#include "platform/tween/Tween.h"

#include <cstdint>

namespace tween {

class Sequence {
public:
    Sequence() = default;

    // Building
    Sequence& Append(const Tween& tween);                 // after everything placed so far
    Sequence& Join(const Tween& tween);                   // with the last placed tween
    Sequence& Insert(float time, const Tween& tween);     // at a time on the timeline
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float time, Callback callback);
    float Duration() const;  // of one loop

    // State
    bool IsActive() const;
    bool IsPlaying() const;

    // Settings
    Sequence& SetId(TweenId id);
    Sequence& SetTarget(TweenTarget target);
    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int count);  // count < 0: forever
    Sequence& SetTimeMode(TimeMode mode);
    Sequence& OnComplete(Callback callback);

    // Actions
    void Pause();
    void Play();
    void Complete();  // runs what is left of the timeline, then the completion callback
    void Kill(bool complete = false);

private:
    friend class Tweens;
    Sequence(detail::SequencePool* pool, std::uint32_t slot);
    detail::SequenceRecord* Record() const;
    Sequence& Place(float time, const Tween& tween);

    detail::SequencePool* pool_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace tween
