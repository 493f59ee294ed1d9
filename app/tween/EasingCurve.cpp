/*
 * Keeps keys sorted by time and evaluates the curve between the two keys around a time. Evaluate's
 * search relies on that order, which both the constructor and AddKey maintain; keys with equal
 * times stay in the order given.
 */
#include "app/tween/EasingCurve.h"

#include <algorithm>

namespace app {

namespace {
bool EarlierKey(const EasingCurve::Key& a, const EasingCurve::Key& b) {
    return a.time < b.time;
}
}  // namespace

EasingCurve::EasingCurve() : keys_{{0, 0, 1, 1}, {1, 1, 1, 1}} {}

EasingCurve::EasingCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

EasingCurve EasingCurve::Linear() {
    return EasingCurve();
}

EasingCurve EasingCurve::EaseInOut() {
    return EasingCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

void EasingCurve::AddKey(Key key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey), key);
}

float EasingCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // For a time strictly between the end keys, next is the first later key, so a exists before
    // it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Key{time, 0, 0, 0}, EarlierKey);
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, so span scales them to the segment. EaseInOut at 0.25
    // gives h01 = 0.15625, the result.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace app
