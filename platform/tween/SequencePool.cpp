/*
 * Plays timelines held in reusable slots: a step uses up the delay, sorts the entries before the
 * first advance, then plays the entries reached and wraps over loops until the last one finishes.
 * Killing flags the slot and kills its children, but the record stays until the end of the step,
 * when it is cleared and its generation raised so that old handles stop matching. Children live in
 * their own pools and are driven from here by seeking and rewinding, after a generation check.
 */
#include "platform/tween/SequencePool.h"

#include "platform/engine/Log.h"

#include <algorithm>

namespace tween::detail {

std::uint32_t SequencePool::Create() {
    bool pending = false;
    const std::uint32_t slot = slots_.Take(records_.size(), pending);
    if (slot == records_.size()) records_.emplace_back();
    SequenceRecord& record = records_[slot];
    record.flags = pending ? (kLive | kPending) : kLive;
    // Serials let a kill by id pass over sequences created by callbacks while it runs.
    record.serial = slots_.NextSerial();
    return slot;
}

void SequencePool::Step(float scaledDelta, float unscaledDelta) {
    // Read once, so slots that callbacks add to the end of the list during this step are not
    // visited by it.
    const std::size_t count = slots_.Taken().size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = slots_.Taken()[i];
        SequenceRecord& record = records_[slot];
        if ((record.flags & (kLive | kNotStepped)) != kLive) continue;
        float delta = (record.flags & kUnscaled) ? unscaledDelta : scaledDelta;
        if (record.delay > 0.0f) {
            record.delay -= delta;
            if (record.delay > 0.0f) continue;
            // The part of the step beyond the delay goes to the timeline: with 0.1 of delay left
            // and a step of 0.25, it advances by 0.15.
            delta = -record.delay;
            record.delay = 0.0f;
        }
        if (TargetGone(slot)) {
            MarkKilled(slot);
            continue;
        }
        if (!(record.flags & kStarted)) Start(slot);
        record.elapsed += delta;
        Advance(slot);
    }
}

void SequencePool::EndStep() {
    slots_.EndStep([this](std::uint32_t slot) { records_[slot].flags &= ~kPending; },
                   [this](std::uint32_t slot) {
                       SequenceRecord& record = records_[slot];
                       index_.Unlist(slot);
                       std::vector<SequenceEntry> entries = std::move(record.entries);
                       entries.clear();  // keeps its capacity for the next sequence in this slot
                       // The generation must survive the reset, raised by one; otherwise a handle
                       // to the ended sequence could match the next one in this slot.
                       const std::uint32_t generation = record.generation + 1;
                       record = SequenceRecord{};
                       record.generation = generation;
                       record.entries = std::move(entries);
                   });
}

bool SequencePool::IsActive(std::uint32_t slot, std::uint32_t generation) const {
    return slot < records_.size() && records_[slot].generation == generation &&
           (records_[slot].flags & (kLive | kKilled)) == kLive;
}

bool SequencePool::Place(std::uint32_t slot, float time, TweenPoolBase& pool, std::uint32_t child,
                         std::uint32_t childGeneration) {
    if (!Buildable(slot)) return false;
    float delay = 0.0f;
    if (!pool.IsActive(child, childGeneration) || !pool.Adopt(child, delay)) {
        engine::Log::Warning("Tween not added to the sequence: it has started or has a sequence");
        return false;
    }
    // A tween inserted at 1 with a delay of 0.5 is entered at 1.5; if its child length is 2, the
    // duration becomes at least 3.5.
    time += delay;
    SequenceRecord& record = records_[slot];
    record.entries.push_back({time, &pool, child, childGeneration, nullptr, false});
    record.lastPlaced = time;
    record.duration = std::max(record.duration, time + pool.ChildLength(child));
    return true;
}

bool SequencePool::PlaceCallback(std::uint32_t slot, float time, Callback callback) {
    if (!Buildable(slot)) return false;
    SequenceRecord& record = records_[slot];
    record.entries.push_back({time, nullptr, 0, 0, std::move(callback), false});
    // A callback placed beyond the end lengthens the timeline, so the loop does not end before
    // reaching it.
    record.duration = std::max(record.duration, time);
    return true;
}

bool SequencePool::Extend(std::uint32_t slot, float interval) {
    if (!Buildable(slot)) return false;
    records_[slot].duration += Seconds(interval);
    return true;
}

void SequencePool::Kill(std::uint32_t slot, bool complete) {
    SequenceRecord& record = records_[slot];
    if ((record.flags & (kLive | kKilled)) != kLive) return;
    // With its target gone, a sequence ends without playing its remaining entries or calling
    // onComplete, even when completion was asked for.
    if (!complete || TargetGone(slot)) {
        MarkKilled(slot);
        return;
    }
    if (!(record.flags & kStarted)) Start(slot);
    // Plays out the current loop only, so an endless sequence can be completed too. If a callback
    // kills the sequence on the way, the completion callback is skipped.
    if (PlayTo(slot, record.duration)) Finish(slot);
}

void SequencePool::SetId(std::uint32_t slot, TweenId&& id) {
    index_.Retag(slot, [&] { records_[slot].id = std::move(id); });
}

void SequencePool::SetTarget(std::uint32_t slot, TweenTarget&& target) {
    SequenceRecord& record = records_[slot];
    index_.Retarget(slot, [&] {
        // The identity is read first because the next line moves the target away.
        record.targetIdentity = target.Identity();
        record.target = std::move(target);
    });
    SetFlag(record.flags, kHasTarget, record.targetIdentity != nullptr);
}

int SequencePool::KillMatching(const TweenId& id, bool complete) {
    const std::uint64_t lastSerial = slots_.LastSerial();
    const IdKey key = id.Key();
    return index_.EndReached(
        id, [this](std::uint32_t slot) { return records_[slot].generation; },
        [&](std::uint32_t slot) { return Matches(slot, key, lastSerial); },
        [&](std::uint32_t slot) { Kill(slot, complete); });
}

bool SequencePool::AnyMatching(const TweenId& id) const {
    const std::uint64_t lastSerial = slots_.LastSerial();
    const IdKey key = id.Key();
    return index_.AnyReached(
        id, [&](std::uint32_t slot) { return Matches(slot, key, lastSerial); });
}

void SequencePool::KillAll() {
    for (std::uint32_t slot : slots_.Taken()) MarkKilled(slot);
}

bool SequencePool::Buildable(std::uint32_t slot) const {
    // The started flag is set only once the delay has run out or completion is forced, so a
    // sequence still waiting can be added to.
    if (records_[slot].flags & (kStarted | kKilled)) {
        engine::Log::Warning("A sequence cannot change once it has started");
        return false;
    }
    return true;
}

void SequencePool::Start(std::uint32_t slot) {
    SequenceRecord& record = records_[slot];
    // Sorting lets PlayTo stop at the first entry that lies ahead. It is stable so that entries at
    // equal times keep the order in which they were placed.
    std::stable_sort(record.entries.begin(), record.entries.end(),
                     [](const SequenceEntry& a, const SequenceEntry& b) { return a.time < b.time; });
    // From here on nothing can be added, so a callback cannot grow the entry list while PlayTo is
    // walking it.
    record.flags |= kStarted;
}

// Walks from the first entry on every call, giving children a position rather than a step: at time
// 2.5, a child placed at 1 is sought to 1.5. Returns false if the sequence was killed on the way.
bool SequencePool::PlayTo(std::uint32_t slot, float time) {
    SequenceRecord& record = records_[slot];
    for (SequenceEntry& entry : record.entries) {
        if (entry.time > time) break;
        if (!entry.pool) {
            if (entry.fired) continue;
            // Set before the call, so a callback that completes its own sequence does not fire
            // itself again.
            entry.fired = true;
            entry.callback();
        } else if (entry.pool->IsActive(entry.slot, entry.generation)) {
            entry.pool->SeekChild(entry.slot, time - entry.time);
        }
        if (record.flags & kKilled) return false;
    }
    return true;
}

void SequencePool::Advance(std::uint32_t slot) {
    SequenceRecord& record = records_[slot];
    // Takes one loop per round, so a long step skips no callbacks: with a duration of 1, elapsed
    // 2.5 and three loops, two loops are played to their end and the third to 0.5.
    while (true) {
        const bool loopEnds = record.elapsed >= record.duration;
        if (!PlayTo(slot, loopEnds ? record.duration : record.elapsed)) return;
        if (!loopEnds) return;
        ++record.loopsDone;
        // A negative loop count never finishes here.
        if (record.loops >= 0 && record.loopsDone >= record.loops) {
            Finish(slot);
            return;
        }
        for (SequenceEntry& entry : record.entries) {
            entry.fired = false;
            if (entry.pool && entry.pool->IsActive(entry.slot, entry.generation))
                entry.pool->RewindChild(entry.slot);
        }
        // An empty timeline would never use up the elapsed time, so it is limited to one loop per
        // step.
        if (record.duration <= 0.0f) {
            record.elapsed = 0.0f;
            return;
        }
        record.elapsed -= record.duration;
    }
}

void SequencePool::Finish(std::uint32_t slot) {
    // The callback is moved out and the slot marked killed before the call, so code run by it
    // finds the sequence inactive and cannot complete it twice.
    Callback onComplete = std::move(records_[slot].onComplete);
    records_[slot].onComplete = nullptr;
    MarkKilled(slot);
    if (onComplete) onComplete();
}

void SequencePool::MarkKilled(std::uint32_t slot) {
    if (!slots_.MarkKilled(slot)) return;
    SequenceRecord& record = records_[slot];
    record.flags |= kKilled;
    // Children end without completing. The entries themselves are left in place, as PlayTo may
    // still be iterating over them when a callback kills the sequence.
    for (const SequenceEntry& entry : record.entries)
        if (entry.pool && entry.pool->IsActive(entry.slot, entry.generation))
            entry.pool->Kill(entry.slot, false);
}

bool SequencePool::Matches(std::uint32_t slot, const IdKey& key, std::uint64_t lastSerial) const {
    const SequenceRecord& record = records_[slot];
    if ((record.flags & (kLive | kKilled)) != kLive || record.serial > lastSerial) return false;
    return MatchesId(key, record.id.Key(), record.targetIdentity);
}

bool SequencePool::TargetGone(std::uint32_t slot) {
    SequenceRecord& record = records_[slot];
    if (!(record.flags & kHasTarget)) return false;
    if (record.target.Lifetime()) return !record.target.IsAlive();  // no call
    // Kept so that the check below can tell whether the slot still holds this same sequence, with
    // a target, and not a later one.
    const std::uint32_t generation = record.generation;
    return !IsAliveAside(record.target, [&] {
        return record.generation == generation && (record.flags & kHasTarget);
    });
}

}  // namespace tween::detail
