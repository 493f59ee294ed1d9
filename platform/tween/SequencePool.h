#pragma once
// Sequences: a timeline of child tweens and callbacks played as one tween. Records stay in
// place (a deque, so a callback may create sequences while it runs) and keep their entry
// lists' capacity when reused.
#include "platform/tween/SlotBook.h"
#include "platform/tween/TweenPoolBase.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace tween::detail {

struct SequenceEntry {
    float time = 0.0f;
    TweenPoolBase* pool = nullptr;  // null for a callback
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    Callback callback;
    bool fired = false;
};

struct SequenceRecord {
    std::uint32_t generation = 0;
    std::uint64_t serial = 0;
    std::uint16_t flags = 0;  // TweenFlag values; kStarted once it has advanced
    float elapsed = 0.0f;     // within the current loop
    float delay = 0.0f;
    float duration = 0.0f;
    float lastPlaced = 0.0f;  // where the last appended or inserted entry starts
    int loops = 1;
    int loopsDone = 0;
    TweenId id;
    // The target's identity, apart from its check, which leaves the record while it runs.
    const void* targetIdentity = nullptr;
    TweenTarget target;
    Callback onComplete;
    std::vector<SequenceEntry> entries;
};

class SequencePool {
public:
    explicit SequencePool(const bool& stepping) : slots_(stepping) {}

    std::uint32_t Create();
    void Step(float scaledDelta, float unscaledDelta);
    void EndStep();

    bool IsActive(std::uint32_t slot, std::uint32_t generation) const;
    SequenceRecord& Record(std::uint32_t slot) { return records_[slot]; }

    // Building; refused once the sequence has started.
    bool Place(std::uint32_t slot, float time, TweenPoolBase& pool, std::uint32_t child,
               std::uint32_t childGeneration);
    bool PlaceCallback(std::uint32_t slot, float time, Callback callback);
    bool Extend(std::uint32_t slot, float interval);

    void SetId(std::uint32_t slot, TweenId&& id);
    void SetTarget(std::uint32_t slot, TweenTarget&& target);

    void Kill(std::uint32_t slot, bool complete);
    int KillMatching(const TweenId& id, bool complete);
    bool AnyMatching(const TweenId& id) const;
    void KillAll();  // quietly

private:
    bool Buildable(std::uint32_t slot) const;
    void Start(std::uint32_t slot);
    // Plays the entries up to `time` in the current loop; false if the sequence was killed.
    bool PlayTo(std::uint32_t slot, float time);
    void Advance(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void MarkKilled(std::uint32_t slot);
    bool Matches(std::uint32_t slot, const IdKey& key, std::uint64_t lastSerial) const;
    bool TargetGone(std::uint32_t slot);

    // A sequence's keys, where the identifier index reads them.
    struct Keys {
        const std::deque<SequenceRecord>& records;
        IdKey TagKey(std::uint32_t slot) const { return records[slot].id.Key(); }
        IdKey TargetKey(std::uint32_t slot) const { return IdKey::ForObject(records[slot].targetIdentity); }
    };

    std::deque<SequenceRecord> records_;
    SlotBook slots_;
    Keys keys_{records_};
    IdIndex<Keys> index_{keys_};
};

}  // namespace tween::detail
