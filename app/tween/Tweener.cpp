/*
 * Runs a value between two ends as a routine. PlayForward and PlayBackward stop the play in
 * progress, set target and direction, and hand over to Transition. Each step turns elapsed time
 * into a curve factor and passes the resulting value to OnValueSet, until the duration is reached
 * and OnTweenFinished settles the end and picks what follows. The state field links callers to the
 * routine: Inactive ends it, while Paused leaves it idling with its time unchanged.
 */
#include "app/tween/Tweener.h"

#include "platform/engine/Time.h"

#include <algorithm>

namespace app {

namespace {
// A float property must equal the target exactly; vectors and colours compare approximately
// (Color's == is approximate).
bool TweenValueReached(float property, float target) {
    return property == target;
}
bool TweenValueReached(const engine::Vector2& property, const engine::Vector2& target) {
    return engine::Math::ApproxEqual(property, target);
}
bool TweenValueReached(const engine::Vector3& property, const engine::Vector3& target) {
    return engine::Math::ApproxEqual(property, target);
}
bool TweenValueReached(const engine::Color& property, const engine::Color& target) {
    return property == target;
}
}  // namespace

template <typename T>
void Tweener<T>::OnCreate() {
    if (enabled() && playOnAwake) {
        SetToBeginning();
        PlayForward();
    }
}

template <typename T>
void Tweener<T>::PlayForward() {
    if (!enabled()) return;
    // StopTween sets the state to Inactive, so it has to come before the fields of the new play
    // are filled in.
    StopTween();
    current = from;
    target = to;
    state = TweenState::Running;
    currentDirection = TweenDirection::Forward;
    StartTransition();
}

template <typename T>
void Tweener<T>::PlayBackward() {
    if (!enabled()) return;
    StopTween();
    target = from;
    current = to;
    state = TweenState::Running;
    currentDirection = TweenDirection::Backward;
    StartTransition();
}

template <typename T>
void Tweener<T>::Pause() {
    if (state == TweenState::Running) state = TweenState::Paused;
}

template <typename T>
void Tweener<T>::Resume() {
    if (state == TweenState::Paused) state = TweenState::Running;
}

template <typename T>
void Tweener<T>::StopTween() {
    if (state == TweenState::Inactive) return;
    state = TweenState::Inactive;
    StopRoutine(transitionRoutine);
    currentTime = 0;
}

template <typename T>
void Tweener<T>::SetToBeginning() {
    if (!enabled()) return;
    StopTween();
    currentTime = 0;
    current = from;
    OnValueSet(current);
}

template <typename T>
void Tweener<T>::SetToEnd() {
    if (!enabled()) return;
    StopTween();
    currentTime = 0;
    current = to;
    OnValueSet(current);
}

template <typename T>
void Tweener<T>::SetToPercentage(float percentage) {
    if (!enabled()) return;
    StopTween();
    percentage = std::clamp(percentage, 0.f, 100.f);
    // StopTween zeroes the time, so this follows it: 25 percent of a 4 second duration gives 1
    // second.
    currentTime = percentage * (duration / 100);
    CalcualteCurveFactor();
    current = GetDataForCurveFactor();
    OnValueSet(current);
}

template <typename T>
T Tweener<T>::GetDataForCurveFactor() {
    return from + (to - from) * curveFactor;
}

template <typename T>
void Tweener<T>::AlterStartValue(T suggestedStart) {
    from = suggestedStart;
}

template <typename T>
void Tweener<T>::AlterEndValue(T suggestedEnd) {
    // The base update keeps its old amount while the finish reads `to` afresh: 0 to 10 altered to
    // 20 heads for 10, then ends on 20.
    to = suggestedEnd;
}

template <typename T>
void Tweener<T>::OnTweenStart() {
    amountToTransition = to - from;
    OnValueSet(from);
}

template <typename T>
void Tweener<T>::OnTweenUpdate() {
    current = from + amountToTransition * curveFactor;
    OnValueSet(current);
}

template <typename T>
void Tweener<T>::OnValueSet(T) {}

template <typename T>
void Tweener<T>::OnTweenFinished() {
    // Kept aside because a finish handler may start another play and change currentDirection
    // before the style is looked at.
    const TweenDirection finished = currentDirection;
    if (finished == TweenDirection::Forward)
        SetToEnd();
    else
        SetToBeginning();
    onTweenFinished.Invoke();
    if (!IsAlive()) return;  // a handler destroyed this tweener
    // A zero-length play finishes inside its starting call; repeating it would never return.
    const bool repeats = duration > 0;
    switch (tweenStyle) {
        case TweenStyle::PingPong:
            if (!repeats) break;
            if (finished == TweenDirection::Forward)
                PlayBackward();
            else
                PlayForward();
            return;
        case TweenStyle::Loop:
            if (!repeats) break;
            SetToBeginning();
            PlayForward();
            return;
        case TweenStyle::Once:
            break;
    }
    // A handler may have started a play of its own; its direction must then stay.
    if (state == TweenState::Inactive) currentDirection = TweenDirection::None;
}

template <typename T>
bool Tweener<T>::JumpToTargetIfReached(const T& property) {
    // Jumping leaves the state Inactive, so a call from OnTweenStart makes Transition return
    // before its first update, with no finish event and no repeat.
    if (!TweenValueReached(property, target)) return false;
    if (currentDirection == TweenDirection::Forward)
        SetToEnd();
    else
        SetToBeginning();
    return true;
}

template <typename T>
void Tweener<T>::CalcualteCurveFactor() {
    // A zero-length tween stands at its end whatever the time.
    const float x = curve.Evaluate(duration > 0 ? currentTime / duration : 1.f);
    // Backward mirrors the curve: at a quarter of the time a linear curve gives 0.25, so the
    // factor is 0.75.
    curveFactor = currentDirection == TweenDirection::Forward ? x : 1 - x;
}

template <typename T>
void Tweener<T>::StartTransition() {
    StopRoutine(transitionRoutine);
    // StopTween leaves the time of an inactive tweener alone (after SetToPercentage, say);
    // a play always begins at its start end.
    currentTime = 0;
    // If play 1 ends within StartRoutine and its handler starts play 2, the count reads 2 on
    // return and play 1 leaves the handle alone.
    const std::uint64_t play = ++playCount_;
    engine::RoutineHandle started = StartRoutine(Transition());
    // A play started by this one's first step (a finish handler) owns the handle by now.
    if (play == playCount_) transitionRoutine = started;
}

template <typename T>
engine::Routine Tweener<T>::Transition() {
    OnTweenStart();
    for (;;) {
        // Only a new play, with a routine of its own, leaves Inactive again.
        if (state == TweenState::Inactive) co_return;
        if (state == TweenState::Running) {
            // With duration 1 and frames of 0.4, steps apply times 0, 0.4 and 0.8; the next finds
            // 1.2 and settles exactly on the end value.
            if (currentTime >= duration) {
                currentTime = duration;
                OnTweenFinished();
                co_return;
            }
            CalcualteCurveFactor();
            OnTweenUpdate();
            currentTime += engine::Time::deltaTime();
        }
        co_await engine::EndOfFrame{};
    }
}

// The member bodies live here alone, so another value type needs a line here, its extern line in
// the header and a TweenValueReached overload.
template class Tweener<float>;
template class Tweener<engine::Color>;
template class Tweener<engine::Vector2>;
template class Tweener<engine::Vector3>;

}  // namespace app
