#include "tests/host/GlEngineTest.h"
#include "tests/support/InterfacePlacement.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/shapes.h"

#include <cmath>

using namespace engine;

class ShapePixels : public testing_support::GlEngineTest {
protected:
    void SetUp() override {
        GlEngineTest::SetUp();
        if (IsSkipped()) return;
        MakeCamera();
        canvas_ = testing_support::MakeOverlayCanvas();
    }
    template <typename T>
    T* Add(Vector2 corner, Vector2 size, SceneObject* parent = nullptr) {
        return testing_support::AddByCorner<T>(parent ? parent : canvas_, corner, size);
    }
    // Red channel at the pixel whose centre is nearest (x, y).
    static float Red(const Texture2D& image, float x, float y) {
        return image.GetPixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))).r;
    }
    SceneObject* canvas_ = nullptr;
};

TEST_F(ShapePixels, RingAtAQuarterFillCoversOneQuadrant) {
    struct Case {
        FillOrigin360 origin;
        bool clockwise;
        int quadrant;  // 0 upper right, 1 lower right, 2 lower left, 3 upper left
    };
    const Case cases[] = {
        {FillOrigin360::Top, true, 0},
        {FillOrigin360::Right, true, 1},
        {FillOrigin360::Bottom, true, 2},
        {FillOrigin360::Top, false, 3},
        {FillOrigin360::Bottom, false, 1},
    };
    const Vector2 centre(80, 60);
    for (const Case& c : cases) {
        auto* ring = Add<platform::Circle>({30, 10}, {100, 100});  // radius 50 round (80, 60)
        ring->color = Color::Red();
        ring->ringThickness = 12;
        ring->type = ImageType::Filled;
        ring->fillMethod = FillMethod::Radial360;
        ring->fillOrigin = static_cast<int>(c.origin);
        ring->fillClockwise = c.clockwise;
        ring->SetFillAmount(0.25f);
        Step();
        auto shot = Capture();
        for (int q = 0; q < 4; ++q) {
            // Mid-band of the ring in the middle of each quadrant.
            float angle = (45.f - 90.f * static_cast<float>(q)) * Math::kDeg2Rad;
            Vector2 p = centre + Vector2(std::cos(angle), std::sin(angle)) * 44.f;
            float expected = q == c.quadrant ? 1.f : 0.f;
            EXPECT_NEAR(Red(*shot, p.x, p.y), expected, 0.05f)
                << "origin " << static_cast<int>(c.origin) << " clockwise " << c.clockwise << " quadrant " << q;
        }
        EXPECT_NEAR(Red(*shot, centre.x, centre.y), 0.f, 0.01f) << "the hole stays empty";
        // About a quarter of the ring's area is drawn.
        float ringArea = 3.14159f * (50.f * 50.f - 38.f * 38.f);
        EXPECT_NEAR(CountDiffering(*shot, Color::Black(), 0, 0, kWidth, kHeight), ringArea / 4, ringArea / 20);
        DestroyImmediate(ring->sceneObject());
    }
}

TEST_F(ShapePixels, EdgesAreAntiAliasedAtAnySize) {
    for (float radius : {6.f, 55.f}) {
        // Centred on a pixel's corner plus half a pixel, so pixel centres fall on the edge.
        const Vector2 centre(80.5f, 60.5f);
        auto* disc = Add<platform::Circle>(centre - Vector2(radius, radius), {radius * 2, radius * 2});
        disc->color = Color::White();
        Step();
        auto shot = Capture();
        int partial = 0, outsideBand = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float v = shot->GetPixel(x, y).r;
                float d = glm::length(Vector2(x + 0.5f, y + 0.5f) - centre) - radius;
                if (v > 0.05f && v < 0.95f) ++partial;
                // Away from the edge pixels are fully in or out: no blur, no stair steps.
                if (std::fabs(d) > 1.f && std::fabs(v - (d < 0 ? 1.f : 0.f)) > 0.02f) ++outsideBand;
            }
        float perimeter = 2 * 3.14159f * radius;
        EXPECT_GT(partial, perimeter * 0.5f) << "radius " << radius;
        EXPECT_LT(partial, perimeter * 1.5f) << "radius " << radius;
        EXPECT_EQ(outsideBand, 0) << "radius " << radius;
        // A pixel whose centre lies on the edge is half covered.
        EXPECT_NEAR(Red(*shot, 80 + radius, 60), 0.5f, 0.15f) << "radius " << radius;
        DestroyImmediate(disc->sceneObject());
    }
}

TEST_F(ShapePixels, RoundedCornerHasItsRadiusAndBorder) {
    auto* button = Add<platform::RoundedRect>({20, 20}, {120, 80});
    button->color = Color::Blue();
    button->cornerRadius = 20;
    button->borderWidth = 4;
    button->borderColor = Color::Red();
    Step();
    auto shot = Capture();
    // On the diagonal of the bottom-left corner the edge is 20 - 20/sqrt(2) = 5.86 px in.
    const float edge = 20 - 20 / std::sqrt(2.f);
    EXPECT_NEAR(shot->GetPixel(20 + static_cast<int>(edge) - 3, 20 + static_cast<int>(edge) - 3).r, 0.f, 0.02f);
    EXPECT_TRUE(Near(shot->GetPixel(20 + static_cast<int>(edge) + 2, 20 + static_cast<int>(edge) + 2), Color::Red()));
    // Straight edges reach the rectangle; the border band is 4 px, the inside is the fill.
    EXPECT_TRUE(Near(shot->GetPixel(80, 21), Color::Red()));
    EXPECT_TRUE(Near(shot->GetPixel(80, 26), Color::Blue()));
    EXPECT_TRUE(Near(shot->GetPixel(80, 60), Color::Blue()));
    EXPECT_TRUE(Near(shot->GetPixel(80, 18), Color::Black()));
    // A radius larger than half the shorter side makes a pill, not a broken shape.
    button->cornerRadius = 1000;
    Step();
    shot = Capture();
    EXPECT_TRUE(Near(shot->GetPixel(80, 60), Color::Blue()));
    EXPECT_TRUE(Near(shot->GetPixel(22, 22), Color::Black()));
    EXPECT_TRUE(Near(shot->GetPixel(22, 60), Color::Red()));
    EXPECT_TRUE(Near(shot->GetPixel(28, 60), Color::Blue()));
}

TEST_F(ShapePixels, SoftShadowFallsOnTheOffsetSide) {
    auto* card = Add<platform::RoundedRect>({50, 40}, {60, 40});
    card->color = Color::White();
    card->shadow.color = Color(1, 0, 0, 1);
    card->shadow.offset = {0, -8};
    card->shadow.softness = 4;
    Step();
    auto shot = Capture();
    EXPECT_GT(Red(*shot, 80, 36), 0.3f);           // just below the card
    EXPECT_LT(shot->GetPixel(80, 36).g, 0.05f);   // shadow colour, not the card's
    EXPECT_NEAR(Red(*shot, 80, 25), 0.f, 0.02f);  // beyond the blur
    EXPECT_NEAR(Red(*shot, 80, 84), 0.f, 0.02f);  // nothing above
    EXPECT_TRUE(Near(shot->GetPixel(80, 60), Color::White()));
}

TEST_F(ShapePixels, TintAndGroupAlphaApplyToFillAndBorder) {
    SceneObject* panel = SceneObject::Create("Panel", &canvas_->transform());
    auto* whole = panel->AddComponent<InterfaceRect>();
    whole->SetAnchorMin({0, 0});
    whole->SetAnchorMax({1, 1});
    whole->SetSizeDelta({0, 0});
    panel->AddComponent<InterfaceGroup>()->SetAlpha(0.5f);
    auto* shape = Add<platform::RoundedRect>({20, 20}, {120, 80}, panel);
    shape->color = Color::White();
    shape->tint = Color(1, 0, 0, 1);
    shape->borderWidth = 6;
    shape->borderColor = Color(0, 0, 1, 1);
    Step();
    auto shot = Capture();
    EXPECT_TRUE(Near(shot->GetPixel(80, 60), Color(0.5f, 0, 0)));
    EXPECT_TRUE(Near(shot->GetPixel(80, 22), Color(0, 0, 0)));  // blue border tinted red: black
    shape->tint = Color::White();
    Step();
    Color c = Capture()->GetPixel(80, 22);
    EXPECT_TRUE(Near(c, Color(0, 0, 0.5f))) << c.r << " " << c.g << " " << c.b;
}

TEST_F(ShapePixels, HostileValuesDrawNothingBroken) {
    auto* ring = Add<platform::Circle>({30, 10}, {100, 100});
    ring->color = Color::Green();
    ring->ringThickness = std::nanf("");
    ring->borderWidth = 1e30f;
    ring->shadow.color = Color(0, 0, 0, 1);
    ring->shadow.softness = std::numeric_limits<float>::infinity();
    ring->shadow.offset = {std::nanf(""), 1e30f};
    Step();
    EXPECT_GT(CountDiffering(*Capture(), Color::Black(), 0, 0, kWidth, kHeight), 0);
}
