/*
 * Forwards calls on a sequence handle to the pool slot it names, after checking that the slot
 * still holds the same generation, so calls on an empty or outdated handle change nothing.
 * Timeline edits go through the pool, which can refuse them, while plain settings are written
 * straight into the record. Building and setting calls return the handle whether or not they took
 * effect.
 */
#include "platform/tween/Sequence.h"

namespace tween {

using namespace detail;

// Reads the record at once, so the slot must already be taken.
Sequence::Sequence(SequencePool* pool, std::uint32_t slot)
    : pool_(pool), slot_(slot), generation_(pool->Record(slot).generation) {}

SequenceRecord* Sequence::Record() const { return IsActive() ? &pool_->Record(slot_) : nullptr; }

Sequence& Sequence::Place(float time, const Tween& tween) {
    if (IsActive() && tween.IsActive())
        pool_->Place(slot_, detail::Seconds(time), *tween.pool_, tween.slot_, tween.generation_);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Place(Duration(), tween); }

Sequence& Sequence::Join(const Tween& tween) {
    const SequenceRecord* record = Record();
    // The last place includes that tween's own delay: after one appended at 2 with a delay of 0.5,
    // a joined tween starts at 2.5. Callbacks do not move this place.
    return Place(record ? record->lastPlaced : 0.0f, tween);
}

Sequence& Sequence::Insert(float time, const Tween& tween) { return Place(time, tween); }

Sequence& Sequence::AppendInterval(float seconds) {
    if (IsActive()) pool_->Extend(slot_, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    // Leaves the duration as it is, so a tween appended next starts at the same time as the
    // callback.
    return InsertCallback(Duration(), std::move(callback));
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
    if (IsActive()) pool_->PlaceCallback(slot_, detail::Seconds(time), std::move(callback));
    return *this;
}

float Sequence::Duration() const {
    const SequenceRecord* record = Record();
    return record ? record->duration : 0.0f;
}

bool Sequence::IsActive() const { return pool_ && pool_->IsActive(slot_, generation_); }

bool Sequence::IsPlaying() const { return IsActive() && !(Record()->flags & kPaused); }

Sequence& Sequence::SetId(TweenId id) {
    if (IsActive()) pool_->SetId(slot_, std::move(id));
    return *this;
}

Sequence& Sequence::SetTarget(TweenTarget target) {
    if (IsActive()) pool_->SetTarget(slot_, std::move(target));
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    // Also holds back a sequence that is already running, since a step counts down any delay
    // before it advances the timeline.
    if (SequenceRecord* record = Record()) record->delay = detail::Seconds(seconds);
    return *this;
}

Sequence& Sequence::SetLoops(int count) {
    if (SequenceRecord* record = Record()) record->loops = count == 0 ? 1 : count;
    return *this;
}

Sequence& Sequence::SetTimeMode(TimeMode mode) {
    if (SequenceRecord* record = Record()) SetFlag(record->flags, kUnscaled, mode == TimeMode::Unscaled);
    return *this;
}

Sequence& Sequence::OnComplete(Callback callback) {
    if (SequenceRecord* record = Record()) record->onComplete = std::move(callback);
    return *this;
}

void Sequence::Pause() {
    if (SequenceRecord* record = Record()) record->flags |= kPaused;
}

void Sequence::Play() {
    if (SequenceRecord* record = Record()) record->flags &= ~kPaused;
}

void Sequence::Complete() { Kill(true); }

void Sequence::Kill(bool complete) {
    if (IsActive()) pool_->Kill(slot_, complete);
}

}  // namespace tween
