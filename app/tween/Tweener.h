#pragma once
// Tweener<T>: a component that moves one value from `from` to `to` over `duration`, shaped
// by `curve`, forwards or backwards, once, looping or ping-ponging. A play's first step runs
// inside PlayForward/PlayBackward; every later step runs at the end of a frame, after
// rendering, so the value shown in the starting frame is the one at time 0. Derived classes
// apply the value in OnValueSet.
#include "app/tween/EasingCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

#include <cstdint>

namespace app {

enum class TweenState : int { Inactive = 0, Running = 1, Paused = 2 };
enum class TweenDirection : int { None = 0, Forward = 1, Backward = 2 };
enum class TweenStyle : int { Once = 0, Loop = 1, PingPong = 2 };

using TweenFinishedEvent = engine::Event<>;

template <typename T>
class Tweener : public engine::Component {
public:
    using ValueType = T;

    // Scene settings.
    TweenStyle tweenStyle = TweenStyle::Once;
    T from{};
    T to{};
    EasingCurve curve;
    float duration = 1;
    bool playOnAwake = false;

    // Raised once at the natural end of every play.
    TweenFinishedEvent onTweenFinished;

    void OnCreate() override;

    // Plays from the start end; ignored while the component is disabled.
    void PlayForward();
    void PlayBackward();
    virtual void Pause();
    virtual void Resume();
    virtual void StopTween();
    // These three act only while the component is enabled, and stop the tween.
    virtual void SetToBeginning();
    virtual void SetToEnd();
    // Clamped to [0, 100].
    virtual void SetToPercentage(float percentage);
    // from + (to - from) * curveFactor.
    virtual T GetDataForCurveFactor();
    // A play in progress keeps the amount it computed at its start.
    virtual void AlterStartValue(T suggestedStart);
    virtual void AlterEndValue(T suggestedEnd);

    TweenState GetState() const { return state; }
    TweenDirection GetDirection() const { return currentDirection; }
    bool isPlaying() const { return state == TweenState::Running; }

protected:
    Tweener() = default;

    // Once at the start of a play: computes the amount and applies `from`.
    virtual void OnTweenStart();
    // Once per running frame: applies the value for the current curve factor.
    virtual void OnTweenUpdate();
    // Applies a value to the driven property; the base drives nothing.
    virtual void OnValueSet(T valueSet);
    // At the natural end of a play: applies the end reached, raises onTweenFinished and
    // continues by `tweenStyle`.
    virtual void OnTweenFinished();

    // The start shortcut of tweeners bound to a property: when `property` already equals this
    // play's target, jumps to that end (which stops the tween) and returns true.
    bool JumpToTargetIfReached(const T& property);

    void CalcualteCurveFactor();

    TweenState state = TweenState::Inactive;
    TweenDirection currentDirection = TweenDirection::None;
    float currentTime = 0;
    T amountToTransition{};
    T target{};
    T current{};
    float curveFactor = 0;
    engine::RoutineHandle transitionRoutine;

private:
    void StartTransition();
    engine::Routine Transition();

    std::uint64_t playCount_ = 0;  // tells a play started from inside another's first step
};

extern template class Tweener<float>;
extern template class Tweener<engine::Color>;
extern template class Tweener<engine::Vector2>;
extern template class Tweener<engine::Vector3>;

}  // namespace app
