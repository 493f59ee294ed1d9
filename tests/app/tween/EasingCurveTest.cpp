/*
 * Samples the easing curve at chosen times and compares the results with values worked out by
 * hand, for default, eased, empty and hand-built key lists.
 */
#include "app/tween/EasingCurve.h"

#include <gtest/gtest.h>

using app::EasingCurve;

namespace {

TEST(EasingCurveTest, DefaultIsTheStraightLineThroughBothEnds) {
    EasingCurve curve;
    for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.f})
        EXPECT_FLOAT_EQ(curve.Evaluate(t), t);
}

TEST(EasingCurveTest, HoldsTheEndValuesOutsideItsKeys) {
    EasingCurve curve;
    EXPECT_EQ(curve.Evaluate(-1.f), 0.f);
    EXPECT_EQ(curve.Evaluate(2.f), 1.f);
    // Without keys there is no end value to hold, so the result is 0.
    EXPECT_EQ(EasingCurve(std::vector<EasingCurve::Key>{}).Evaluate(0.5f), 0.f);
}

TEST(EasingCurveTest, FlatTangentsEaseInAndOutSymmetrically) {
    EasingCurve curve = EasingCurve::EaseInOut();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);  // 3t^2 - 2t^3
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f) + curve.Evaluate(0.75f), 1.f);
}

TEST(EasingCurveTest, KeysAddedOutOfOrderAreEvaluatedInTimeOrder) {
    EasingCurve curve({{1, 1, 0, 0}, {0, 0, 0, 0}});
    curve.AddKey({0.5f, 2, 0, 0});
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.f);
    // Half-way between value 2 at 0.5 and value 1 at 1, flat tangents give 1.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 1.5f);
}

}  // namespace
