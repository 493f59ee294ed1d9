/*
 * Checks the geometry of circles, rings and rounded rectangles placed on an overlay canvas. Shapes
 * are added by corner and size, then queried through ray hits, radius and signed distance.
 * Expected results follow from the outline, not the bounding rectangle.
 */
#include "platform/engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/shapes.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InterfacePlacement.h"

#include <cmath>

using namespace engine;

class Shapes : public testing_support::EngineTest {
protected:
    template <typename T>
    T* Add(Vector2 corner, Vector2 size) {
        // Created on first use and then shared by every shape in the test.
        if (!canvas_) canvas_ = testing_support::MakeOverlayCanvas();
        return testing_support::AddByCorner<T>(canvas_, corner, size);
    }
    SceneObject* canvas_ = nullptr;
};

TEST_F(Shapes, RaysHitOnlyInsideTheOutline) {
    auto* disc = Add<platform::Circle>({100, 100}, {100, 100});
    auto* button = Add<platform::RoundedRect>({300, 100}, {200, 100});
    button->cornerRadius = 30;
    Step();
    struct Case {
        Graphic* shape;
        Vector2 point;
        bool hit;
    };
    // The disc's centre is (150, 150) with radius 50, so (104, 104) lies about 65 away and misses.
    // The button's corner arc is centred on (330, 130) with radius 30, and (303, 103) is about 38
    // from it.
    const Case cases[] = {
        {disc, {150, 150}, true},     // centre
        {disc, {198, 150}, true},     // just inside the edge
        {disc, {104, 104}, false},    // the rectangle's corner, outside the circle
        {button, {400, 150}, true},   // middle
        {button, {303, 103}, false},  // inside the rectangle, outside the rounded corner
        {button, {303, 150}, true},   // the straight edge
        {button, {520, 150}, false},  // beyond the rectangle
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shape->Raycast(c.point, nullptr), c.hit) << c.point.x << ", " << c.point.y;
}

TEST_F(Shapes, CircleRadiusDrivesItsRectangle) {
    auto* circle = Add<platform::Circle>({0, 0}, {100, 60});
    // The shorter side decides: 60 / 2 = 30.
    EXPECT_FLOAT_EQ(circle->radius(), 30);
    circle->SetRadius(42);
    EXPECT_EQ(circle->rectTransform()->size(), Vector2(84, 84));
    EXPECT_FLOAT_EQ(circle->radius(), 42);
    // Negative, NaN and infinite input all end as radius 0.
    for (float hostile : {-5.f, std::nanf(""), -std::numeric_limits<float>::infinity()}) {
        circle->SetRadius(hostile);
        EXPECT_FLOAT_EQ(circle->radius(), 0) << hostile;
    }
}

TEST_F(Shapes, RingDistanceIsNegativeOnlyInItsBand) {
    auto* ring = Add<platform::Circle>({0, 0}, {100, 100});
    // The band runs from 40 to 50 units from the centre (50, 50). So (95, 50) at 45 is inside,
    // (50, 110) is 10 past the outer edge.
    ring->ringThickness = 10;
    EXPECT_GT(ring->SignedDistance({50, 50}), 0);  // the hole
    EXPECT_LT(ring->SignedDistance({95, 50}), 0);  // the band
    EXPECT_NEAR(ring->SignedDistance({50, 110}), 10, 1e-4);
    EXPECT_NEAR(ring->SignedDistance({50, 80}), 10, 1e-4);  // 10 inside the inner edge
}
