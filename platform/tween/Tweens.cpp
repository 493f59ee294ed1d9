/*
 * Passes creation, identifier queries and the frame step on to one sequence pool and a list of
 * typed pools filled on demand. A step advances the typed pools before the sequences, and ended
 * tweens are released only once all of them have stepped.
 */
#include "platform/tween/Tweens.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

#include <atomic>

namespace tween {

// Indices are shared by all worlds, while each world has its own list: one that first uses the
// type numbered 5 grows its list to 6 and leaves unused places null.
int detail::NextPoolIndex() {
    static std::atomic<int> next{0};
    return next++;
}

Tweens::Tweens() : sequences_(std::make_unique<detail::SequencePool>(stepping_)) {}

Tweens::~Tweens() = default;

namespace {
// The running engine's world, advanced in its tween step.
struct EngineTweens {
    Tweens world;
    EngineTweens() {
        engine::Engine::Current().onTweenStep().Add(this, [this] {
            world.Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
    }
};
}  // namespace

Tweens& Tweens::Shared() { return engine::Engine::Current().service<EngineTweens>().world; }

void Tweens::Update(float scaledDelta, float unscaledDelta) {
    if (stepping_) {
        engine::Log::Error("Tweens::Update called from inside a tween step");
        return;
    }
    scaledDelta = detail::Seconds(scaledDelta);
    unscaledDelta = detail::Seconds(unscaledDelta);
    // The pools were built with a reference to this flag, so they see the step begin and end.
    stepping_ = true;
    // Pools may be added by callbacks during the step; they have nothing to advance yet.
    for (std::size_t i = 0; i < pools_.size(); ++i)
        if (pools_[i]) pools_[i]->Step(scaledDelta, unscaledDelta);
    sequences_->Step(scaledDelta, unscaledDelta);
    stepping_ = false;
    for (auto& pool : pools_)
        if (pool) pool->EndStep();
    sequences_->EndStep();
}

Tween Tweens::DelayedCall(float delay, Callback call) {
    auto& pool = Pool<detail::TweenPool<float>>();
    // The getter and setter are empty: the tween only measures time, its duration being the delay,
    // and its completion runs the call.
    Tween tween(&pool, pool.Create(Getter<float>{}, Setter<float>{}, 0.0f, delay, Ease::Linear));
    tween.SetTimeMode(TimeMode::Unscaled).OnComplete(std::move(call));
    return tween;
}

Sequence Tweens::NewSequence() { return Sequence(sequences_.get(), sequences_->Create()); }

int Tweens::Kill(const TweenId& id, bool complete) {
    int count = sequences_->KillMatching(id, complete);
    // Completing runs callbacks, which may add a pool and reallocate the list, so this goes by
    // index rather than iterator.
    for (std::size_t i = 0; i < pools_.size(); ++i)
        if (pools_[i] && !pools_[i]->Empty()) count += pools_[i]->KillMatching(id, complete);
    return count;
}

int Tweens::Complete(const TweenId& id) { return Kill(id, true); }

bool Tweens::IsTweening(const TweenId& id) const {
    if (sequences_->AnyMatching(id)) return true;
    for (const auto& pool : pools_)
        if (pool && !pool->Empty() && pool->AnyMatching(id)) return true;
    return false;
}

void Tweens::KillAll() {
    sequences_->KillAll();
    for (auto& pool : pools_)
        if (pool) pool->KillAll();
}

}  // namespace tween
