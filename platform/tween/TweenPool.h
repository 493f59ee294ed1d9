#pragma once
// The tweens of one value type: where the start value comes from, how values in between are
// made, and the per-frame step.
#include "platform/tween/PunchCurve.h"
#include "platform/tween/TweenPoolBase.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <optional>
#include <type_traits>

namespace tween {

// How values of T blend and offset. Vector-like types need +, - and * float; others (here
// rotations) specialise it.
template <typename T>
struct TweenValueTraits {
    static T Interpolate(const T& from, const T& to, float factor) {
        return from + (to - from) * factor;
    }
    static T Offset(const T& base, const T& by) { return base + by; }
};

template <>
struct TweenValueTraits<glm::quat> {
    static glm::quat Interpolate(const glm::quat& from, const glm::quat& to, float factor) {
        return glm::slerp(from, to, factor);
    }
    static glm::quat Offset(const glm::quat& base, const glm::quat& by) { return base * by; }
};

template <typename T>
concept TweenValue = requires(const T& a, float f) {
    { TweenValueTraits<T>::Interpolate(a, a, f) } -> std::convertible_to<T>;
    { TweenValueTraits<T>::Offset(a, a) } -> std::convertible_to<T>;
};

// Punches offset a value along a direction, so rotations are left out.
template <typename T>
concept PunchValue = TweenValue<T> && !std::same_as<T, glm::quat> && requires(const T& a, float f) {
    { a + a * f } -> std::convertible_to<T>;
};

template <typename T>
using Getter = InlineFunction<T()>;
template <typename T>
using Setter = InlineFunction<void(const T&)>;

// What Getter<T> and Setter<T> can be made from; the pool makes them in place.
template <typename F, typename T>
concept GetterOf = std::is_invocable_r_v<T, std::decay_t<F>&>;
template <typename F, typename T>
concept SetterOf = std::is_invocable_v<std::decay_t<F>&, const T&>;

namespace detail {

template <typename F>
struct IsFunctionWrapper : std::false_type {};
template <typename S>
struct IsFunctionWrapper<std::function<S>> : std::true_type {};
template <typename S, std::size_t Capacity>
struct IsFunctionWrapper<InlineFunction<S, Capacity>> : std::true_type {};

// How a pool keeps a callable passed as F: a lambda or other function object as itself, so
// that the pool of its type calls it inline; a pointer or a function wrapper, which may be
// empty, as `Erased`.
template <typename F, typename Erased>
using HeldAs = std::conditional_t<std::is_class_v<std::decay_t<F>> && !IsFunctionWrapper<std::decay_t<F>>::value,
                                  std::decay_t<F>, Erased>;

// What the frame step reads of a tween besides its clock; a plain field's address only in
// the pool that holds plain fields.
template <typename T, bool HoldsField>
struct TweenSpan {
    T start{};
    T end{};
    T* field = nullptr;
};
template <typename T>
struct TweenSpan<T, false> {
    T start{};
    T end{};
    static constexpr T* field = nullptr;
};

// The tweens of one value type whose getters and setters are kept as `Get` and `Set`: the
// callers' own callable types, or Getter<T> and Setter<T> for any other (and for plain
// fields and delayed calls, which have neither).
template <TweenValue T, typename Get = Getter<T>, typename Set = Setter<T>>
class TweenPool final : public TweenPoolBase {
    static constexpr bool kErasedSetter = std::is_same_v<Set, Setter<T>>;
    // Only the pool of erased callables holds plain fields.
    static constexpr bool kHoldsFields = std::is_same_v<Get, Getter<T>> && kErasedSetter;

public:
    using TweenPoolBase::TweenPoolBase;

    // A tween of whatever the getter/setter pair reads and writes.
    template <GetterOf<T> G, SetterOf<T> S>
    std::uint32_t Create(G&& get, S&& set, const T& end, float duration, Ease ease) {
        const std::uint32_t slot = Acquire(duration, ease);
        getter_[slot].emplace(std::forward<G>(get));
        setter_[slot].set.emplace(std::forward<S>(set));
        span_[slot].end = end;
        return slot;
    }

    // A tween of a plain field that outlives it; written directly.
    std::uint32_t Create(T& field, const T& end, float duration, Ease ease)
        requires kHoldsFields
    {
        const std::uint32_t slot = Acquire(duration, ease);
        span_[slot].field = &field;
        span_[slot].end = end;
        return slot;
    }

    template <GetterOf<T> G, SetterOf<T> S>
    std::uint32_t CreatePunch(G&& get, S&& set, const T& punch, float duration, int vibration,
                              float elasticity)
        requires PunchValue<T>
    {
        const std::uint32_t slot =
            Create(std::forward<G>(get), std::forward<S>(set), punch, duration, Ease::Linear);
        clock_[slot].flags |= kPunch;
        TweenExtras& extras = Extras(slot);
        extras.vibration = vibration;
        extras.elasticity = elasticity;
        return slot;
    }

    void Step(float scaledDelta, float unscaledDelta) override {
        // Callbacks may add tweens, which grows the arrays: nothing is held across a call out.
        const std::size_t count = Taken().size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t slot = Taken()[i];
            // Each target's liveness lies in its own object's memory: ask for it a few tweens
            // ahead, so that the step rarely waits. The pool's own arrays, read mostly in
            // order, the processor fetches ahead by itself.
            if (i + kStepPrefetchAhead < count) {
                const std::uint32_t ahead = Taken()[i + kStepPrefetchAhead];
                if (const engine::detail::Liveness* lifetime = clock_[ahead].lifetime) __builtin_prefetch(lifetime);
            }
            TweenClock& clock = clock_[slot];
            const std::uint16_t flags = clock.flags;
            if ((flags & kStepMask) != kLive) {
                if ((flags & (kLive | kNotStepped)) != kLive) continue;
                clock.elapsed += (flags & kUnscaled) ? unscaledDelta : scaledDelta;
                if (clock.elapsed >= 0.0f) StepFully(slot);  // negative: still delayed
                continue;
            }
            clock.elapsed += (flags & kUnscaled) ? unscaledDelta : scaledDelta;
            if (const engine::detail::Liveness* lifetime = clock.lifetime; lifetime && !lifetime->target) {
                MarkKilled(slot);
                continue;
            }
            if (!(flags & kStarted)) {
                if (clock.elapsed < 0.0f) continue;  // still delayed
                CaptureStart(slot);
                if (clock_[slot].flags & kKilled) continue;  // by its own getter
            }
            const TweenClock& now = clock_[slot];
            if (now.elapsed >= now.duration) {
                Advance(slot);
                continue;
            }
            const Span& span = span_[slot];
            const T value = TweenValueTraits<T>::Interpolate(span.start, span.end,
                                                             Evaluate(now.ease, now.elapsed * now.rate));
            Write(slot, value);
        }
    }

private:
    static constexpr std::size_t kStepPrefetchAhead = 16;

    using Span = TweenSpan<T, kHoldsFields>;

    // A held callable that can be called: an erased one may hold nothing.
    template <typename F>
    static bool Present(const std::optional<F>& f) {
        if constexpr (std::is_constructible_v<bool, const F&>) {
            return f && static_cast<bool>(*f);
        } else {
            return f.has_value();
        }
    }

    std::uint32_t Acquire(float duration, Ease ease) {
        const std::uint32_t slot = AcquireSlot(duration, ease);
        if (slot == span_.size()) {
            span_.emplace_back();
            setter_.Grow();
            getter_.Grow();
        }
        return slot;
    }

    // Everything past the plain step: start, target check, punch, back-and-forth, loop ends.
    void StepFully(std::uint32_t slot) {
        if (TargetGone(slot)) {
            MarkKilled(slot);
            return;
        }
        if (!(clock_[slot].flags & kStarted)) CaptureStart(slot);
        if (clock_[slot].flags & kKilled) return;  // by its own getter
        Advance(slot);
    }

    void Write(std::uint32_t slot, T value) {
        if constexpr (kHoldsFields) {
            if (T* field = span_[slot].field) {
                *field = value;
                return;
            }
        }
        CallSetter(slot, value);
    }

    // A setter of the caller's own type is called inline. An erased one is called out of
    // line, so that the direct-field path beside it keeps its value in a register.
    void CallSetter(std::uint32_t slot, T value) {
        if constexpr (kErasedSetter) {
            CallErasedSetter(slot, value);
        } else {
            (*setter_[slot].set)(value);
        }
    }
    [[gnu::noinline]] void CallErasedSetter(std::uint32_t slot, T value) {
        if (const auto& set = setter_[slot].set; Present(set)) (*set)(value);
    }

    // Until the start, the span's end holds the end as requested: absolute, relative to the
    // start, or a punch's offset (which a punch keeps).
    void CaptureStart(std::uint32_t slot) final {
        T start{};
        if (T* field = span_[slot].field) {
            if constexpr (kHoldsFields) start = *field;
        } else if (const auto& get = getter_[slot]; Present(get)) {
            start = (*get)();
        }
        const std::uint16_t flags = clock_[slot].flags;
        Span& span = span_[slot];
        span.start = start;
        if ((flags & (kRelative | kPunch)) == kRelative) span.end = TweenValueTraits<T>::Offset(start, span.end);
        clock_[slot].flags |= kStarted;
    }

    void ApplyAt(std::uint32_t slot, float time) override {
        const float t = LoopTime(slot, time);
        const Span& span = span_[slot];
        if (clock_[slot].flags & kPunch) {
            if constexpr (PunchValue<T>) {
                const TweenExtras& extras = *FindExtras(slot);
                Write(slot, span.start + span.end * PunchFactor(t, extras.vibration, extras.elasticity));
            }
            return;
        }
        Write(slot, TweenValueTraits<T>::Interpolate(span.start, span.end,
                                                     Evaluate(clock_[slot].ease, t)));
    }

    void ApplyFinal(std::uint32_t slot) override {
        const TweenControl& control = control_[slot];
        const std::uint16_t flags = clock_[slot].flags;
        const bool backAtStart =
            (flags & kPunch) || ((flags & kYoyo) && control.loops > 0 && control.loops % 2 == 0);
        const Span& span = span_[slot];
        Write(slot, backAtStart ? span.start : span.end);
    }

    void ReleaseValue(std::uint32_t slot) override {
        span_[slot] = Span{};
        getter_[slot].reset();
        setter_[slot].set.reset();
    }

    // An erased setter to a cache line, so that calling it reads one line; the callers' own
    // setters (a weak handle, mostly) are small enough to share one.
    struct alignas(kErasedSetter ? 64 : alignof(std::optional<Set>)) SetterCell {
        std::optional<Set> set;
    };

    PoolVector<Span> span_;
    ChunkedStore<SetterCell> setter_;
    ChunkedStore<std::optional<Get>> getter_;  // read once, at the start
};

// The pool of the tweens made from a getter passed as Get and a setter passed as Set.
template <typename T, typename Get, typename Set>
using TweenPoolOf = TweenPool<T, HeldAs<Get, Getter<T>>, HeldAs<Set, Setter<T>>>;

}  // namespace detail
}  // namespace tween
