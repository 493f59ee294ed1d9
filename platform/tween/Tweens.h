#pragma once
// The tween world: creates tweens, sequences and delayed calls, finds them by identifier, and
// advances them once per frame. Tweens created during a frame step first advance in the next
// one; tweens created elsewhere advance in the next step, by that frame's time.
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPool.h"

#include <memory>
#include <vector>

namespace tween {

namespace detail {
int NextPoolIndex();
template <typename T>
int PoolIndex() {
    static const int index = NextPoolIndex();
    return index;
}
}  // namespace detail

class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The running engine's world, advanced once per frame in the engine's tween step (scaled
    // tweens by the frame's delta time, unscaled ones by its real delta time).
    static Tweens& Shared();

    // Frame step: scaled tweens advance by `scaledDelta`, unscaled ones by `unscaledDelta`.
    void Update(float scaledDelta, float unscaledDelta);

    // Tweens from the current value (read when the tween starts) to `end`.
    // The getter and setter are anything Getter<T> and Setter<T> can be made from.
    template <TweenValue T, GetterOf<T> Get, SetterOf<T> Set>
    Tween To(Get&& get, Set&& set, const T& end, float duration) {
        auto& pool = Pool<detail::TweenPoolOf<T, Get, Set>>();
        return Tween(&pool, pool.Create(std::forward<Get>(get), std::forward<Set>(set), end, duration, defaultEase_));
    }
    // A plain field that outlives the tween, written directly.
    template <TweenValue T>
    Tween To(T& field, const T& end, float duration) {
        auto& pool = Pool<detail::TweenPool<T>>();
        return Tween(&pool, pool.Create(field, end, duration, defaultEase_));
    }

    // Shakes the value by `punch` and brings it back exactly to its start value.
    template <PunchValue T, GetterOf<T> Get, SetterOf<T> Set>
    Tween Punch(Get&& get, Set&& set, const T& punch, float duration, int vibration = 10,
                float elasticity = 1.0f) {
        auto& pool = Pool<detail::TweenPoolOf<T, Get, Set>>();
        return Tween(&pool, pool.CreatePunch(std::forward<Get>(get), std::forward<Set>(set), punch, duration,
                                             vibration, elasticity));
    }

    // Runs `call` after `delay` seconds of unscaled time (`SetTimeMode` changes that).
    Tween DelayedCall(float delay, Callback call);

    Sequence NewSequence();

    // By identifier: a text, or an object, which matches the tweens tagged with it and the
    // tweens targeting it. Children of sequences are reached through their sequence.
    int Kill(const TweenId& id, bool complete = false);  // returns how many ended
    int Complete(const TweenId& id);
    bool IsTweening(const TweenId& id) const;  // any active, paused or waiting included
    void KillAll();

    // The ease of new tweens until they set their own.
    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

private:
    // The pool of one value type and one kind of getter and setter.
    template <typename P>
    P& Pool() {
        const auto index = static_cast<std::size_t>(detail::PoolIndex<P>());
        if (index >= pools_.size()) pools_.resize(index + 1);
        if (!pools_[index]) pools_[index] = std::make_unique<P>(stepping_);
        return static_cast<P&>(*pools_[index]);
    }

    bool stepping_ = false;
    Ease defaultEase_ = Ease::OutQuad;
    std::vector<std::unique_ptr<detail::TweenPoolBase>> pools_;  // by value type and callables
    std::unique_ptr<detail::SequencePool> sequences_;
};

}  // namespace tween
