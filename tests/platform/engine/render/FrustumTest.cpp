/*
 * Checks the culling test and the bounds transform it is used with. A Frustum is built from one
 * projection or projection-times-view matrix and then asked whether axis-aligned boxes reach into
 * it. The boxes near an edge are placed a few tenths to either side of it, so a plane that is
 * slightly wrong changes a result. TransformBounds is checked against boxes worked out by hand.
 */
#include "platform/engine/render/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

Bounds Box(const Vector3& centre, const Vector3& size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

// A 60-degree square view from the origin along +z; at z = 10 it reaches 5.77 to each side,
// at z = 10.5 (the far side of the boxes below) 6.06.
const Matrix4x4 kPerspective = glm::perspectiveLH_NO(60.f * Math::kDeg2Rad, 1.f, 0.3f, 100.f);

// With half a unit to each side, the box at x = -6.7 ends at -6.2, outside the 6.06 reached at its
// far side, while the one at -6.2 ends at -5.7 and is kept. The wide box spans x from 5 to 35, so
// it counts as seen although its centre is outside. A box with a NaN coordinate must be kept, not
// culled.
TEST(Frustum, KeepsEveryBoxThatReachesIntoTheViewAndDropsTheOthers) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Bounds box;
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead", Box({0, 0, 10}, Vector3(1)), true},
        {"behind", Box({0, 0, -5}, Vector3(1)), false},
        {"beyond the far plane", Box({0, 0, 150}, Vector3(1)), false},
        {"nearer than the near plane", Box({0, 0, 0.1f}, Vector3(0.2f)), false},
        {"just past the left edge", Box({-6.7f, 0, 10}, Vector3(1)), false},
        {"grazing the left edge", Box({-6.2f, 0, 10}, Vector3(1)), true},
        {"just above the top edge", Box({0, 6.7f, 10}, Vector3(1)), false},
        {"centre outside, bounds across the view", Box({20, 0, 10}, {30, 1, 1}), true},
        {"around the camera", Box({0, 0, 0}, Vector3(100)), true},
        {"not a number", Box({nan, 0, 10}, Vector3(1)), true},
        {"endless", Bounds{Vector3(-inf), Vector3(inf)}, true},
    };
    const Frustum frustum(kPerspective);
    for (const Case& c : cases) EXPECT_EQ(frustum.Intersects(c.box), c.seen) << c.what;
}

TEST(Frustum, FollowsTheViewItIsMadeFrom) {
    // Turned a quarter to the right, the view looks along +x.
    const Matrix4x4 view = glm::inverse(Math::TRS({0, 0, 0}, Math::Euler(0, 90, 0), Vector3(1)));
    // The view matrix applies first and takes world space to camera space. There the box at world
    // +z lies to the left of the camera, outside the view.
    const Frustum turned(kPerspective * view);
    EXPECT_TRUE(turned.Intersects(Box({10, 0, 0}, Vector3(1))));
    EXPECT_FALSE(turned.Intersects(Box({0, 0, 10}, Vector3(1))));

    const Frustum box(glm::orthoLH_NO(-1.f, 1.f, -1.f, 1.f, 0.1f, 10.f));
    // The view ends at x = 1. This box starts at 1.2 - 0.25 = 0.95 and is kept; the next starts at
    // 1.15 and is dropped.
    EXPECT_TRUE(box.Intersects(Box({1.2f, 0, 5}, Vector3(0.5f))));
    EXPECT_FALSE(box.Intersects(Box({1.4f, 0, 5}, Vector3(0.5f))));
}

TEST(Frustum, TransformedBoundsHoldTheTurnedScaledAndMovedBox) {
    const Bounds unit = Box({0, 0, 0}, Vector3(1));
    struct Case {
        const char* what;
        Matrix4x4 m;
        Bounds expected;
    };
    // A corner at (0.5, 0.5) turned by 45 degrees lands on an axis at distance 0.707, so the
    // enclosing box grows in x and z. The mirrored case checks that min and max stay in order when
    // a negative scale swaps the sides.
    const float r = 0.5f * std::sqrt(2.f);
    const Case cases[] = {
        {"moved and stretched", Math::TRS({5, 0, 0}, QuatIdentity(), {2, 1, 1}), {{4, -0.5f, -0.5f}, {6, 0.5f, 0.5f}}},
        {"turned 45 degrees about y", Math::TRS({0, 0, 0}, Math::Euler(0, 45, 0), Vector3(1)), {{-r, -0.5f, -r}, {r, 0.5f, r}}},
        {"mirrored", Math::TRS({0, 1, 0}, QuatIdentity(), {-1, 1, 1}), {{-0.5f, 0.5f, -0.5f}, {0.5f, 1.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        const Bounds b = TransformBounds(unit, c.m);
        EXPECT_TRUE(Math::ApproxEqual(b.min, c.expected.min)) << c.what;
        EXPECT_TRUE(Math::ApproxEqual(b.max, c.expected.max)) << c.what;
    }
}

}  // namespace
