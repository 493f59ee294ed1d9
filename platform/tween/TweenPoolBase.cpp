/*
 * Runs the part of a tween's life that does not depend on its value type, leaving reads and writes
 * of values to the derived pool through CaptureStart, ApplyAt and ApplyFinal. A slot is taken by
 * AcquireSlot, moved on by Advance and ended by Finish or MarkKilled, but its records are cleared
 * only in EndStep, so they stay readable for the rest of the step. Tweens adopted by a sequence
 * are driven by SeekChild and RewindChild instead. Getters, setters and callbacks may kill or
 * create tweens, so flags are read again after such calls.
 */
#include "platform/tween/TweenPoolBase.h"

#include <algorithm>

namespace tween::detail {

void TweenPoolBase::EndStep() {
    slots_.EndStep([this](std::uint32_t slot) { clock_[slot].flags &= ~kPending; },
                   [this](std::uint32_t slot) {
                       ReleaseValue(slot);
                       // The order matters: the slot is unlisted while its tag and target identity
                       // are still in place, and the extras flag is read before the clock holding
                       // it is wiped.
                       index_.Unlist(slot);
                       control_[slot] = TweenControl{};
                       if (clock_[slot].flags & kHasExtras) extras_[slot] = TweenExtras{};
                       // The generation outlives the reset and goes up by one. If it was 4, the
                       // next tween here has 5, and a handle still holding 4 no longer matches.
                       const std::uint32_t generation = clock_[slot].generation + 1;
                       clock_[slot] = TweenClock{};
                       clock_[slot].generation = generation;
                   });
}

void TweenPoolBase::Kill(std::uint32_t slot, bool complete) {
    if ((clock_[slot].flags & (kLive | kKilled)) != kLive) return;
    if (!complete || TargetGone(slot)) {
        MarkKilled(slot);
        return;
    }
    // A tween completed before it started has no start value yet, and a relative end is still only
    // an offset, so both are settled before the final write.
    if (!(clock_[slot].flags & kStarted)) CaptureStart(slot);
    Finish(slot);
}

TweenExtras& TweenPoolBase::Extras(std::uint32_t slot) {
    while (extras_.Size() <= slot) extras_.Grow();
    // The flag records that this slot's cell is in use; without it EndStep would not clear the
    // cell, and the next tween in the slot would inherit its callback or text tag.
    clock_[slot].flags |= kHasExtras;
    return extras_[slot];
}

inline void TweenPoolBase::HoldTarget(std::uint32_t slot, TweenTarget& target) {
    TweenControl& control = control_[slot];
    control.targetIdentity = target.Identity();
    control.targetLiveness = target.TakeLiveness();
    // The clock keeps a plain pointer for the frame step, while the control record holds the
    // liveness it came from, so the two must be replaced together.
    clock_[slot].lifetime = control.targetLiveness.get();
}

// A start's usual tag and target (an object tag, an engine object target, on a tween that
// has neither yet) take the short way; anything else goes through the index's relisting.
void TweenPoolBase::SetId(std::uint32_t slot, TweenId&& id) {
    TweenControl& control = control_[slot];
    const void* object = id.Object();
    if (object && !control.tag && !control.targetIdentity && !(clock_[slot].flags & kTextTag)) {
        control.tag = object;
        index_.ListFirstTag(slot, IdKey::ForObject(object));
        return;
    }
    ChangeId(slot, std::move(id));
}

void TweenPoolBase::SetTarget(std::uint32_t slot, TweenTarget&& target) {
    TweenControl& control = control_[slot];
    if (target.IsSet() && target.Lifetime() && !control.targetIdentity) {
        const IdKey tag = TagKey(slot);
        HoldTarget(slot, target);
        clock_[slot].flags |= kHasTarget;
        index_.ListFirstTarget(slot, tag, IdKey::ForObject(control.targetIdentity));
        return;
    }
    ChangeTarget(slot, std::move(target));
}

// The extras grow before the listings change, so that nothing in between can throw.
void TweenPoolBase::ChangeId(std::uint32_t slot, TweenId&& id) {
    const bool text = !id.IsEmpty() && !id.Object();
    if (text) Extras(slot);
    index_.Retag(slot, [&] {
        TweenClock& clock = clock_[slot];
        // Object() is null for a text, so this also clears an earlier object tag; a tween has a
        // tag in the control record or in the extras, not in both.
        control_[slot].tag = id.Object();
        if (text) {
            extras_[slot].textTag = std::move(id);
        } else if (clock.flags & kTextTag) {
            extras_[slot].textTag = TweenId{};
        }
        SetFlag(clock.flags, kTextTag, text);
    });
}

void TweenPoolBase::ChangeTarget(std::uint32_t slot, TweenTarget&& target) {
    // A set target without a Lifetime has to be asked whether it is alive, so it is kept whole in
    // the extras. An unset target takes neither form and clears both.
    const bool called = target.IsSet() && !target.Lifetime();
    if (called) Extras(slot);
    index_.Retarget(slot, [&] {
        HoldTarget(slot, target);
        TweenClock& clock = clock_[slot];
        if (called) {
            extras_[slot].calledTarget = std::move(target);
        } else if (clock.flags & kCalledTarget) {
            extras_[slot].calledTarget = TweenTarget{};
        }
        SetFlag(clock.flags, kHasTarget, control_[slot].targetIdentity != nullptr);
        SetFlag(clock.flags, kCalledTarget, called);
    });
}

int TweenPoolBase::KillMatching(const TweenId& id, bool complete) {
    // Taken before any callback runs: if the last serial is 7, a tween created by a completion
    // callback gets 8 and is passed over by Matches.
    const std::uint64_t lastSerial = slots_.LastSerial();
    const IdKey key = id.Key();
    return index_.EndReached(
        id, [this](std::uint32_t slot) { return clock_[slot].generation; },
        [&](std::uint32_t slot) { return Matches(slot, key, lastSerial); },
        [&](std::uint32_t slot) { Kill(slot, complete); });
}

bool TweenPoolBase::AnyMatching(const TweenId& id) const {
    const std::uint64_t lastSerial = slots_.LastSerial();
    const IdKey key = id.Key();
    return index_.AnyReached(
        id, [&](std::uint32_t slot) { return Matches(slot, key, lastSerial); });
}

void TweenPoolBase::KillAll() {
    // No final value is written and no completion callback runs. Marking leaves the taken list
    // unchanged, so it can be walked directly.
    for (std::uint32_t slot : slots_.Taken()) MarkKilled(slot);
}

bool TweenPoolBase::Adopt(std::uint32_t slot, float& delay) {
    TweenClock& clock = clock_[slot];
    if (clock.flags & (kInSequence | kStarted | kKilled)) return false;
    clock.flags |= kInSequence;
    // The delay moves from the tween to the caller: an elapsed of -0.3 gives a delay of 0.3 and
    // leaves the child's own time at zero.
    delay = std::max(-clock.elapsed, 0.0f);
    clock.elapsed = 0.0f;
    return true;
}

float TweenPoolBase::ChildLength(std::uint32_t slot) const {
    // An endless loop count is negative and counts as one pass here, as in SeekChild; three loops
    // of 0.5 seconds last 1.5.
    return clock_[slot].duration * static_cast<float>(std::max(control_[slot].loops, 1));
}

void TweenPoolBase::SeekChild(std::uint32_t slot, float time) {
    if ((clock_[slot].flags & (kLive | kKilled | kChildDone)) != kLive || time < 0.0f) return;
    if (TargetGone(slot)) {
        MarkKilled(slot);
        return;
    }
    if (!(clock_[slot].flags & kStarted)) CaptureStart(slot);
    if (clock_[slot].flags & kKilled) return;  // by its own getter
    TweenControl& control = control_[slot];
    const int loops = std::max(control.loops, 1);
    const float duration = clock_[slot].duration;
    if (time >= duration * static_cast<float>(loops)) {
        control.loopsDone = loops;
        // Set before the final write and the callback, so that further seeks return at the top
        // until RewindChild clears it.
        clock_[slot].flags |= kChildDone;
        ApplyFinal(slot);
        if (!(clock_[slot].flags & kHasExtras) || !extras_[slot].onComplete || (clock_[slot].flags & kKilled)) return;
        // The callback leaves its cell while it runs, since it may give its tween another;
        // unless it did, it goes back for the sequence's next loop.
        const std::uint32_t generation = clock_[slot].generation;
        Callback onComplete = std::move(extras_[slot].onComplete);
        extras_[slot].onComplete = nullptr;
        onComplete();
        if (clock_[slot].generation == generation && !extras_[slot].onComplete)
            extras_[slot].onComplete = std::move(onComplete);
        return;
    }
    // With a duration of 0.5 and three loops, a time of 1.2 falls in loop 2, counted from zero, at
    // 0.2 seconds into it.
    const int loop = duration > 0.0f ? static_cast<int>(time / duration) : 0;
    control.loopsDone = loop;
    clock_[slot].elapsed = time - duration * static_cast<float>(loop);
    ApplyAt(slot, clock_[slot].elapsed);
}

void TweenPoolBase::RewindChild(std::uint32_t slot) {
    // kStarted stays set, so the next pass replays from the start value captured the first time
    // rather than reading the getter again.
    clock_[slot].flags &= ~kChildDone;
    clock_[slot].elapsed = 0.0f;
    control_[slot].loopsDone = 0;
}

std::uint32_t TweenPoolBase::AcquireSlot(float duration, Ease ease) {
    bool pending = false;
    const std::uint32_t slot = slots_.Take(clock_.size(), pending);
    if (slot == clock_.size()) [[unlikely]] AddRecords();
    TweenClock& clock = clock_[slot];
    clock.duration = Seconds(duration);
    // A zero duration gets a zero rate instead of a division by zero. The rate then goes unused by
    // the step, since any elapsed time from zero up already counts as the end.
    clock.rate = clock.duration > 0.0f ? 1.0f / clock.duration : 0.0f;
    clock.ease = ease;
    clock.flags = pending ? (kLive | kPending) : kLive;
    control_[slot].serial = slots_.NextSerial();
    return slot;
}

void TweenPoolBase::AddRecords() {
    clock_.emplace_back();
    control_.Grow();
}

bool TweenPoolBase::MarkKilled(std::uint32_t slot) {
    if (!slots_.MarkKilled(slot)) return false;
    clock_[slot].flags |= kKilled;
    return true;
}

void TweenPoolBase::Advance(std::uint32_t slot) {
    TweenClock& clock = clock_[slot];
    TweenControl& control = control_[slot];
    // Time left over carries into the next loop. With a duration of 0.5, three loops and an
    // elapsed of 1.2, two loops are counted and 0.2 is applied; with two loops the second pass
    // finishes the tween. A negative count never finishes here.
    while (clock.elapsed >= clock.duration) {
        ++control.loopsDone;
        if (control.loops >= 0 && control.loopsDone >= control.loops) {
            Finish(slot);
            return;
        }
        // Subtracting zero would never end the while loop, so a tween without duration counts one
        // loop per call.
        if (clock.duration <= 0.0f) {
            clock.elapsed = 0.0f;
            break;
        }
        clock.elapsed -= clock.duration;
    }
    ApplyAt(slot, clock.elapsed);
}

void TweenPoolBase::Finish(std::uint32_t slot) {
    // Ended before the final write, so that a setter that kills the tween (by handle or by
    // identifier) finds it ended; one whose getter or setter already killed it ends there.
    if (!MarkKilled(slot)) return;
    ApplyFinal(slot);
    if (!(clock_[slot].flags & kHasExtras)) return;
    // The slot may be reused from inside the callback, so the callback leaves it first.
    Callback onComplete = std::move(extras_[slot].onComplete);
    extras_[slot].onComplete = nullptr;
    if (onComplete) onComplete();
}

bool TweenPoolBase::TargetGone(std::uint32_t slot) {
    const TweenClock& clock = clock_[slot];
    if (!(clock.flags & kHasTarget)) return false;
    if (clock.lifetime) return clock.lifetime->target == nullptr;
    const std::uint32_t generation = clock.generation;
    // The check may run the caller's code, so the predicate tells whether the slot still belongs
    // to the same tween and still has a target of this kind.
    return !IsAliveAside(extras_[slot].calledTarget, [&] {
        return clock_[slot].generation == generation && (clock_[slot].flags & kCalledTarget);
    });
}

float TweenPoolBase::LoopTime(std::uint32_t slot, float time) const {
    const TweenClock& clock = clock_[slot];
    float t = clock.duration > 0.0f ? std::clamp(time / clock.duration, 0.0f, 1.0f) : 1.0f;
    // Odd loops of a back-and-forth tween run in reverse: a quarter of the way through the second
    // loop gives 0.75.
    if ((clock.flags & kYoyo) && control_[slot].loopsDone % 2 == 1) t = 1.0f - t;
    return t;
}

bool TweenPoolBase::Matches(std::uint32_t slot, const IdKey& key, std::uint64_t lastSerial) const {
    // Children of a sequence are not reached by identifier, nor are tweens that have already
    // ended.
    if ((clock_[slot].flags & (kLive | kKilled | kInSequence)) != kLive) return false;
    if (control_[slot].serial > lastSerial) return false;
    return MatchesId(key, TagKey(slot), control_[slot].targetIdentity);
}

}  // namespace tween::detail
