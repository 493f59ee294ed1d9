/*
 * Computes easing factors from a curve name and a normalised time. Evaluate() settles the two ends
 * first and then picks one closed formula, using small helpers for the power and bounce families.
 * The code keeps no state, so a result depends on the arguments alone. Curves that ease at both
 * ends are built from two halves that meet at 0.5.
 */
#pragma once
// The standard easing set: each curve maps normalised time in [0, 1] to a factor that is 0
// at the start and exactly 1 at the end (back and elastic overshoot in between).
// Evaluation is inline because it sits in the per-tween inner loop.
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tween {

// In curves start slowly, Out curves end slowly, and InOut curves do both.
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

namespace detail {

// Four parabolas with the same steepness. As n = d * d, each piece reaches 1 where the next
// begins: the first gives n / (d * d) = 1 at t = 1 / d, and the second 0.25 + 0.75 = 1 at t = 2 /
// d. The offsets 0.75, 0.9375 and 0.984375 are the low points of the rebounds.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plain multiplication for small whole powers; n must be at least 1.
inline float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

inline float InPower(float t, int n) { return Power(t, n); }
inline float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
inline float InOutPower(float t, int n) {
    // The factor 2^(n-1) brings the first half to 0.5 at the middle. For n = 3, t = 0.25 gives 4 /
    // 64 = 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375, its mirror image.
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(2.0f - 2.0f * t, n) * 0.5f;
}

}  // namespace detail

// Factor of `ease` at normalised time `t`; exactly 0 and 1 at and beyond the ends. Always
// inlined: as a call it costs a third of a frame step.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) {
    using namespace detail;
    // Some formulas miss the ends: InExpo would give 2^-10 at 0 and OutExpo 1 - 2^-10 at 1. These
    // returns also keep the square roots below from getting negative arguments.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    // Sets how far the back curves overshoot, here about a tenth of the range; InOutBack uses a
    // larger value for its two half-length parts.
    constexpr float back = 1.70158f;
    constexpr float backInOut = back * 1.525f;
    // Makes one swing last 3 units of 10t, which is 0.3 of the duration; the InOut version takes
    // 4.5 units of 20t, or 0.225.
    constexpr float elastic = 2.0f * pi / 3.0f;
    constexpr float elasticInOut = 2.0f * pi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * pi * 0.5f);
        case Ease::OutSine: return std::sin(t * pi * 0.5f);
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(pi * t);
        case Ease::InQuad: return t * t;
        // The same as 1 - (1 - t)^2.
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(10.0f - 20.0f * t)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) * 0.5f;
        case Ease::InBack: return t * t * ((back + 1.0f) * t - back);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((back + 1.0f) * u + back);
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            if (t < 0.5f) return u * u * ((backInOut + 1.0f) * u - backInOut) * 0.5f;
            // Shifts the second half to run from -1 to 0. At t = 0.5 both branches give 0.5, so
            // the curve has no jump.
            const float v = u - 2.0f;
            return (v * v * ((backInOut + 1.0f) * v + backInOut) + 2.0f) * 0.5f;
        }
        case Ease::InElastic:
            // The phase of 10.75 puts the sine at -1 when t reaches 1, so the curve arrives at 1.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * elastic);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * elastic) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * elasticInOut) * 0.5f
                       : std::exp2(10.0f - 20.0f * t) * std::sin((20.0f * t - 11.125f) * elasticInOut) * 0.5f +
                             1.0f;
        // The Out curve turned around in both time and value.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

}  // namespace tween
