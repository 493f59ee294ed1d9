/*
 * Checks the engine's rotation conventions, angle interpolation, vector tolerance and integer
 * random range against values worked out by hand. ExpectVec compares each component within 1e-4,
 * since float trigonometry rarely lands on exact values.
 */
#include "platform/engine/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectVec(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, EulerAnglesRotateLeftHandedYUpZForward) {
    // Yaw 90 turns forward to the right; pitch 90 turns forward down; roll 90 turns right up.
    ExpectVec(Math::Euler(0, 90, 0) * Vec3::forward, Vec3::right);
    ExpectVec(Math::Euler(90, 0, 0) * Vec3::forward, Vec3::down);
    ExpectVec(Math::Euler(0, 0, 90) * Vec3::right, Vec3::up);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    // The rightmost factor acts first: roll 10, then pitch 20, then yaw 30, which Euler takes as
    // (20, 30, 10).
    Quaternion composed = Math::AngleAxis(30, Vec3::up) * Math::AngleAxis(20, Vec3::right) *
                          Math::AngleAxis(10, Vec3::forward);
    EXPECT_TRUE(Math::ApproxEqual(Math::Euler(20, 30, 10), composed));
    ExpectVec(Math::EulerAngles(Math::Euler(20, 30, 10)), {20, 30, 10});
    ExpectVec(Math::EulerAngles(Math::Euler(-10, 0, 0)), {350, 0, 0});
}

TEST(MathTest, LookRotationMatchesHandComputedBasis) {
    Quaternion q = Math::LookRotation({1, 0, 0}, Vec3::up);
    ExpectVec(q * Vec3::forward, {1, 0, 0});
    ExpectVec(q * Vec3::up, {0, 1, 0});
    ExpectVec(q * Vec3::right, {0, 0, -1});
    ExpectVec(Math::EulerAngles(q), {0, 90, 0});
    // A zero direction gives no facing, so the identity is expected.
    EXPECT_TRUE(Math::ApproxEqual(Math::LookRotation({0, 0, 0}), QuatIdentity()));
    ExpectVec(Math::LookRotation({0, 1, 0}) * Vec3::forward, {0, 1, 0});  // parallel to up
}

TEST(MathTest, AngleAwareInterpolationTakesTheShortWay) {
    // The short way from 350 to 10 is +20, so halfway is 360, not wrapped to 0; plain
    // interpolation would give 180.
    EXPECT_NEAR(Math::LerpAngle(350, 10, 0.5f), 360.f, 1e-4f);
    EXPECT_NEAR(Math::DeltaAngle(350, 10), 20.f, 1e-4f);
    EXPECT_NEAR(Math::DeltaAngle(10, 350), -20.f, 1e-4f);
}

TEST(MathTest, VectorEqualityIsWithinSquaredTolerance) {
    // Squared, the gaps are 2.5e-11 here and 4e-10 below; the tolerance lies between them.
    EXPECT_TRUE(Math::ApproxEqual(Vector3(1, 2, 3), Vector3(1 + 5e-6f, 2, 3)));
    EXPECT_FALSE(Math::ApproxEqual(Vector3(1, 2, 3), Vector3(1 + 2e-5f, 2, 3)));
    EXPECT_TRUE(Color(1, 0, 0, 1) == Color::Red());
}

TEST(MathTest, RandomIntegerRangeExcludesUpperBound) {
    Random::InitState(1);
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    // An empty range returns its bound.
    EXPECT_EQ(Random::Range(4, 4), 4);
}

}  // namespace
