#pragma once
// Storage and life cycle shared by the typed tween pools. Records stay in place in their
// slot and slots are reused, so a warm pool creates and steps tweens without allocating.
// The per-frame fields (`TweenClock`, with the target's liveness) sit in dense arrays apart
// from the callbacks and identifiers, which never move so that a callback may create tweens
// while it runs. The frame step walks the live slots only, and queries by identifier go through an
// index, so neither costs what the pool once held.
#include "platform/tween/ChunkedStore.h"
#include "platform/tween/Ease.h"
#include "platform/tween/IdIndex.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/SlotBook.h"
#include "platform/tween/TweenId.h"
#include "platform/tween/TweenTarget.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tween {

enum class TimeMode : std::uint8_t { Scaled, Unscaled };
enum class LoopType : std::uint8_t { Restart, Yoyo };

namespace detail {

enum TweenFlag : std::uint16_t {
    kLive = 1 << 0,        // the slot holds a tween
    kKilled = 1 << 1,      // ended; the slot is released at the end of the frame step
    kStarted = 1 << 2,     // start value captured
    kPaused = 1 << 3,
    kUnscaled = 1 << 4,
    kInSequence = 1 << 5,  // advanced by its sequence, not by the frame step
    kPending = 1 << 6,     // created during a frame step: first advanced by the next one
    kHasTarget = 1 << 7,   // any target
    kRelative = 1 << 8,
    kPunch = 1 << 9,
    kYoyo = 1 << 10,
    kChildDone = 1 << 11,  // reached its end in the current loop of its sequence
    kCalledTarget = 1 << 12,  // a target whose liveness takes a call (not an engine object)
    kHasExtras = 1 << 13,     // the slot's TweenExtras were written
    kTextTag = 1 << 14,       // tagged with a text, which the slot's extras hold
};

// Tweens that the frame step leaves alone.
constexpr std::uint16_t kNotStepped = kKilled | kPaused | kInSequence | kPending;
// Tweens that need more than the plain start-check-advance-ease-write step.
constexpr std::uint16_t kSlowStep = kCalledTarget | kPunch | kYoyo;
// The flags that pick the plain step: only kLive among these takes it.
constexpr std::uint16_t kStepMask = kLive | kNotStepped | kSlowStep;

// A length of time as tweens take it: a non-finite or negative one is none, so that such a
// duration ends at once and such a delay or frame step adds nothing.
inline float Seconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

inline void SetFlag(std::uint16_t& flags, std::uint16_t flag, bool on) {
    flags = static_cast<std::uint16_t>(on ? (flags | flag) : (flags & ~flag));
}

// Whether an identifier query reaches a tween or sequence tagged `own` and driving the object
// `target`: the same tag, or the queried object as its target.
inline bool MatchesId(const IdKey& query, const IdKey& own, const void* target) {
    return own == query || (query.kind == IdKey::Object && target == query.object);
}

// What the frame step and the handles read: 32 bytes, two tweens to a cache line.
struct TweenClock {
    float elapsed = 0.0f;  // within the current loop; negative while the start is delayed
    float duration = 0.0f;
    float rate = 0.0f;     // 1 / duration: progress without a division per frame
    Ease ease = Ease::Linear;
    std::uint16_t flags = 0;
    std::uint32_t generation = 0;  // of the slot's current tween, checked by its handles
    // The target's liveness when it is an engine object, checked each frame without a call.
    const engine::detail::Liveness* lifetime = nullptr;
};
static_assert(sizeof(TweenClock) == 32);

// What every start writes besides its clock: 48 bytes, four records to three cache lines. A
// tag and a target are kept here in the form the app mostly gives them (an object; an engine
// object), others in the slot's extras.
struct TweenControl {
    std::uint64_t serial = 0;  // creation order, so id queries skip tweens their callbacks create
    int loops = 1;             // plays in all; negative plays forever
    int loopsDone = 0;
    const void* tag = nullptr;             // an object tag's identity
    const void* targetIdentity = nullptr;  // any target's
    TweenTarget::SharedLiveness targetLiveness;  // an engine object target's
};
static_assert(sizeof(TweenControl) == 48);

// What only some tweens have, kept apart so that the others never touch it.
struct TweenExtras {
    Callback onComplete;
    int vibration = 0;
    float elasticity = 0.0f;
    TweenId textTag;           // a text tag (kTextTag)
    TweenTarget calledTarget;  // a target that is no engine object (kCalledTarget)
};

class TweenPoolBase {
public:
    explicit TweenPoolBase(const bool& stepping) : slots_(stepping) {}
    virtual ~TweenPoolBase() = default;
    TweenPoolBase(const TweenPoolBase&) = delete;
    TweenPoolBase& operator=(const TweenPoolBase&) = delete;

    // Frame step: advance every stepped tween, then release the ended ones.
    virtual void Step(float scaledDelta, float unscaledDelta) = 0;
    void EndStep();

    // Handle access. A handle is (slot, generation); it stays valid until the tween ends. A
    // pool never gives slots back, so a handle's slot is always in range.
    bool IsActive(std::uint32_t slot, std::uint32_t generation) const {
        assert(slot < clock_.size());
        const TweenClock& clock = clock_[slot];
        return clock.generation == generation && (clock.flags & (kLive | kKilled)) == kLive;
    }
    TweenClock& Clock(std::uint32_t slot) { return clock_[slot]; }
    TweenControl& Control(std::uint32_t slot) { return control_[slot]; }
    TweenExtras& Extras(std::uint32_t slot);
    void Kill(std::uint32_t slot, bool complete);
    void SetId(std::uint32_t slot, TweenId&& id);
    void SetTarget(std::uint32_t slot, TweenTarget&& target);

    // The keys a slot is listed under in the identifier index.
    IdKey TagKey(std::uint32_t slot) const {
        if (clock_[slot].flags & kTextTag) return extras_[slot].textTag.Key();
        return IdKey::ForObject(control_[slot].tag);
    }
    IdKey TargetKey(std::uint32_t slot) const { return IdKey::ForObject(control_[slot].targetIdentity); }

    // No tween in the pool (a world has a pool per kind of getter and setter, most empty).
    bool Empty() const { return slots_.Taken().empty(); }

    // Identifier queries over tweens that are not inside a sequence.
    int KillMatching(const TweenId& id, bool complete);
    bool AnyMatching(const TweenId& id) const;
    void KillAll();  // quietly, children of sequences included

    // Sequence children: `time` runs from the child's place in its sequence. Adopting hands
    // over the child's delay, which moves its place.
    bool Adopt(std::uint32_t slot, float& delay);
    float ChildLength(std::uint32_t slot) const;
    void SeekChild(std::uint32_t slot, float time);
    void RewindChild(std::uint32_t slot);

protected:
    std::uint32_t AcquireSlot(float duration, Ease ease);
    // Ends the tween; false if it had ended already.
    bool MarkKilled(std::uint32_t slot);
    // Loop bookkeeping after `elapsed` grew; applies the value reached or finishes.
    void Advance(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    bool TargetGone(std::uint32_t slot);
    const PoolVector<std::uint32_t>& Taken() const { return slots_.Taken(); }
    float LoopTime(std::uint32_t slot, float time) const;

    virtual void CaptureStart(std::uint32_t slot) = 0;
    // Applies the value at `time` within the current loop.
    virtual void ApplyAt(std::uint32_t slot, float time) = 0;
    virtual void ApplyFinal(std::uint32_t slot) = 0;
    virtual void ReleaseValue(std::uint32_t slot) = 0;

    // The slot's extras if it has any.
    const TweenExtras* FindExtras(std::uint32_t slot) const {
        return (clock_[slot].flags & kHasExtras) ? &extras_[slot] : nullptr;
    }

    PoolVector<TweenClock> clock_;
    ChunkedStore<TweenControl> control_;

private:
    bool Matches(std::uint32_t slot, const IdKey& key, std::uint64_t lastSerial) const;
    // A new slot's clock and control record; out of line, so that a start into a freed slot
    // keeps no registers for it.
    [[gnu::noinline]] void AddRecords();
    void ChangeId(std::uint32_t slot, TweenId&& id);
    void ChangeTarget(std::uint32_t slot, TweenTarget&& target);
    // Keeps the target's identity, and an engine object's liveness, in the slot's records.
    void HoldTarget(std::uint32_t slot, TweenTarget& target);

    SlotBook slots_;
    IdIndex<TweenPoolBase> index_{*this};
    ChunkedStore<TweenExtras> extras_;  // as far as the highest slot that has any
};

}  // namespace detail
}  // namespace tween
