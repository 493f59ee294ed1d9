/*
 * Checks what interface graphics look like on screen by reading back single pixels or counting
 * those that differ from black. The fixture adds a camera that clears to black and an overlay
 * canvas; a test places graphics by fractions of the screen, steps one frame so that they are
 * drawn, and then captures. Pixel rows count from the bottom. The last two tests also switch
 * stereo on, where each eye has one half of the 160 pixel width, and switch it off again at the
 * end.
 */
#include "tests/host/GlEngineTest.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/vr.h"

using namespace engine;

class InterfacePixels : public testing_support::GlEngineTest {
protected:
    void SetUp() override {
        GlEngineTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this line the
        // scene would be built with no GL backend in place.
        if (IsSkipped()) return;
        MakeCamera();
        canvas_ = SceneObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    // A child of the overlay canvas filling the rectangle [x0, x1] x [y0, y1] of the screen
    // (fractions), with a graphic of type T.
    template <typename T>
    T* Add(Vector2 min = {0, 0}, Vector2 max = {1, 1}, SceneObject* parent = nullptr) {
        // With no parent given the graphic goes straight onto the overlay canvas. With one, the
        // fractions refer to the parent's rectangle.
        SceneObject* o = SceneObject::Create("Graphic", &(parent ? parent : canvas_)->transform());
        auto* rect = o->AddComponent<InterfaceRect>();
        rect->SetAnchorMin(min);
        rect->SetAnchorMax(max);
        // With no size beyond the anchors and no offset, the rectangle is exactly the span between
        // them.
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
        return o->AddComponent<T>();
    }
    SceneObject* canvas_ = nullptr;
};

TEST_F(InterfacePixels, ImageFillsItsRectangleWithItsColour) {
    // On 160 x 120 pixels this covers x 40 to 120 and y 30 to 90. The points checked are (80, 60)
    // inside, (20, 60) to the left and (80, 116) above.
    Add<Image>({0.25f, 0.25f}, {0.75f, 0.75f})->color = Color::Green();
    Step();
    auto image = Capture();
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2, kHeight / 2), Color::Green()));
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 8, kHeight / 2), Color::Black()));
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2, kHeight - 4), Color::Black()));
}

TEST_F(InterfacePixels, FilledImageAtHalfShowsHalf) {
    struct Case {
        FillMethod method;
        int origin;
        Vector2 filledPoint, emptyPoint;  // fractions of the screen
    };
    const Case cases[] = {
        {FillMethod::Horizontal, static_cast<int>(FillOriginHorizontal::Left), {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FillMethod::Horizontal, static_cast<int>(FillOriginHorizontal::Right), {0.75f, 0.5f}, {0.25f, 0.5f}},
        {FillMethod::Vertical, static_cast<int>(FillOriginVertical::Bottom), {0.5f, 0.25f}, {0.5f, 0.75f}},
        // Clockwise from the bottom: round the left side to the top.
        {FillMethod::Radial360, static_cast<int>(FillOrigin360::Bottom), {0.25f, 0.5f}, {0.75f, 0.5f}},
        // Clockwise from the left edge round the top corner of a quarter circle.
        {FillMethod::Radial90, static_cast<int>(FillOrigin90::BottomLeft), {0.2f, 0.8f}, {0.8f, 0.2f}},
    };
    for (const Case& c : cases) {
        auto* image = Add<Image>();
        image->color = Color::Red();
        image->type = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        // Half filled gives the same area for each method, so one pixel count serves them all; the
        // two points tell which half it is.
        image->SetFillAmount(0.5f);
        Step();
        auto shot = Capture();
        auto at = [&](Vector2 p) {
            return shot->GetPixel(static_cast<int>(p.x * kWidth), static_cast<int>(p.y * kHeight));
        };
        EXPECT_TRUE(Near(at(c.filledPoint), Color::Red())) << "method " << static_cast<int>(c.method);
        EXPECT_TRUE(Near(at(c.emptyPoint), Color::Black())) << "method " << static_cast<int>(c.method);
        int red = CountDiffering(*shot, Color::Black(), 0, 0, kWidth, kHeight);
        // Half of 160 x 120 is 9600 pixels, with 960 either way for the edge of the filled part.
        EXPECT_NEAR(red, kWidth * kHeight / 2, kWidth * kHeight / 20) << "method " << static_cast<int>(c.method);
        // Removed at once, so that the next case starts on an empty canvas and counts its own
        // pixels alone.
        DestroyImmediate(image->sceneObject());
    }
}

TEST_F(InterfacePixels, TextDrawsGlyphPixelsInsideItsRectangleOnly) {
    auto* label = Add<Text>({0.1f, 0.4f}, {0.9f, 0.6f});
    label->text = "Tidewander";
    label->fontSize = 20;
    label->alignment = TextAnchor::MiddleCenter;
    Step();
    auto image = Capture();
    // The label's rectangle in pixels: x 16 to 144, y 48 to 72.
    int inside = CountDiffering(*image, Color::Black(), kWidth / 10, kHeight * 4 / 10, kWidth * 9 / 10, kHeight * 6 / 10);
    int all = CountDiffering(*image, Color::Black(), 0, 0, kWidth, kHeight);
    EXPECT_GT(inside, 100);
    // Equal counts mean that no glyph pixel lies outside the rectangle.
    EXPECT_EQ(all, inside);
}

TEST_F(InterfacePixels, TextWrapsLongLinesWithinItsWidth) {
    auto* label = Add<Text>({0.3f, 0.f}, {0.7f, 1.f});
    label->text = "one two three four five six";
    label->fontSize = 14;
    Step();
    auto image = Capture();
    EXPECT_EQ(CountDiffering(*image, Color::Black(), 0, 0, kWidth * 3 / 10, kHeight), 0);
    // The text may use x 48 to 112. Counting starts at 113, which leaves column 112 for a glyph
    // that touches the edge.
    EXPECT_EQ(CountDiffering(*image, Color::Black(), kWidth * 7 / 10 + 1, 0, kWidth, kHeight), 0);
    // Several lines: glyph pixels well below the first line.
    EXPECT_GT(CountDiffering(*image, Color::Black(), 0, 0, kWidth, kHeight - 40), 0);
}

TEST_F(InterfacePixels, InterfaceGroupAlphaFadesEverythingBelowIt) {
    SceneObject* panel = SceneObject::Create("Panel", &canvas_->transform());
    panel->AddComponent<InterfaceRect>();
    panel->AddComponent<InterfaceGroup>()->SetAlpha(0.5f);
    Add<Image>({0, 0}, {1, 1}, panel)->color = Color::White();
    Step();
    // White at half alpha over the black background gives mid grey. The alpha is set on the panel,
    // so it has to reach the image below it.
    EXPECT_TRUE(Near(Capture()->GetPixel(kWidth / 2, kHeight / 2), Color(0.5f, 0.5f, 0.5f)));
}

TEST_F(InterfacePixels, RawImageDrawsItsTextureRegion) {
    auto texture = std::make_shared<Texture2D>(64, 1);
    for (int x = 0; x < 64; ++x) texture->SetPixel(x, 0, x < 32 ? Color::Red() : Color::Blue());
    auto* raw = Add<RawImage>();
    raw->texture = texture;
    // Starts at half the width and spans the other half: texels 32 to 63 of 64.
    raw->uvRect = {0.5f, 0, 0.5f, 1};  // the blue half only
    Step();
    auto image = Capture();
    // Column 4 reads near texel 32.9, beyond the centre of the first blue one, so filtering mixes
    // in no red. If the whole texture were drawn, this pixel would be red.
    EXPECT_TRUE(Near(image->GetPixel(4, kHeight / 2), Color::Blue()));
    EXPECT_TRUE(Near(image->GetPixel(kWidth - 4, kHeight / 2), Color::Blue()));
}

TEST_F(InterfacePixels, WorldCanvasDrawsInTheSceneWhereItStands) {
    canvas_->GetComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    auto* rect = canvas_->GetComponent<InterfaceRect>();
    rect->SetSizeDelta({100, 100});
    canvas_->transform().SetPosition({0, 0, 5});
    canvas_->transform().SetLocalScale(Vector3(0.01f));  // one unit square
    Add<Image>()->color = Color::Green();
    Step();
    auto image = Capture();
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2, kHeight / 2), Color::Green()));
    // A canvas still drawn as an overlay could cover this corner too; one unit seen from five
    // units away does not.
    EXPECT_TRUE(Near(image->GetPixel(4, 4), Color::Black()));
}

TEST_F(InterfacePixels, InStereoEachEyeShowsTheOverlayAndTheWorldCanvas) {
    // The overlay: a green square in the middle of the screen, a red bar along its left edge.
    Add<Image>({0.45f, 0.45f}, {0.55f, 0.55f})->color = Color::Green();
    Add<Image>({0.f, 0.f}, {0.08f, 1.f})->color = Color::Red();
    // A blue world canvas straight ahead, under the overlay's square.
    SceneObject* world = SceneObject::Create("WorldCanvas");
    world->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    world->GetComponent<InterfaceRect>()->SetSizeDelta({100, 100});
    world->transform().SetPosition({0, 0, 5});
    world->transform().SetLocalScale(Vector3(0.02f));  // two units square
    Add<Image>({0, 0}, {1, 1}, world)->color = Color::Blue();
    struct Case {
        bool stereo;
        int x, y;
        Color expected;
    };
    // The green square covers x 72 to 88 and y 54 to 66, so `row` (60) passes through it and row +
    // 16 (76) lies above it, on the blue canvas.
    const int half = kWidth / 2, row = kHeight / 2;
    // In stereo the eyes' middles are at x = 40 and x = 120, and each has to show both canvases.
    // The red bar ends at x = 12.8 in mono, yet x = 8 is black in stereo.
    const Case cases[] = {
        {false, half, row, Color::Green()},        {false, 2, row, Color::Red()},
        {false, half, row + 16, Color::Blue()},    // the world canvas round the square
        {true, half / 2, row, Color::Green()},     {true, half + half / 2, row, Color::Green()},
        {true, half / 2, row + 16, Color::Blue()}, {true, half + half / 2, row + 16, Color::Blue()},
        {true, 8, row, Color::Black()},            // the layout's edges are outside either eye
    };
    for (const Case& c : cases) {
        vr::SetStereoEnabled(c.stereo);
        Step();
        const Color got = Capture()->GetPixel(c.x, c.y);
        EXPECT_TRUE(Near(got, c.expected, 0.1f)) << (c.stereo ? "stereo " : "mono ") << c.x << "," << c.y << ": " << got.r << " "
                                                 << got.g << " " << got.b;
    }
    // The setting belongs to vr and not to this fixture, so it is put back to mono.
    vr::SetStereoEnabled(false);
}

TEST_F(InterfacePixels, OverlaySpanningBothEyesIsDrawnOnceOverTheWholeScreenInStereo) {
    // A green bar down the middle of the layout, on a canvas that spans both eyes.
    SceneObject* between = SceneObject::Create("Between");
    between->AddComponent<Canvas>()->spansBothEyes = true;
    // Covers about x 78 to 82, the seam between the two halves. Drawn once per eye, the bar would
    // appear at x = 40 and x = 120 instead, where the cases below expect black.
    Add<Image>({0.49f, 0.f}, {0.51f, 1.f}, between)->color = Color::Green();
    struct Case {
        bool stereo;
        int x;
        Color expected;
    };
    const int half = kWidth / 2, row = kHeight / 3;
    const Case cases[] = {
        {false, half, Color::Green()}, {true, half, Color::Green()},  // between the eyes
        {true, half / 2, Color::Black()}, {true, half + half / 2, Color::Black()},  // not in either eye's middle
    };
    for (const Case& c : cases) {
        vr::SetStereoEnabled(c.stereo);
        Step();
        const Color got = Capture()->GetPixel(c.x, row);
        EXPECT_TRUE(Near(got, c.expected, 0.1f)) << (c.stereo ? "stereo " : "mono ") << c.x << ": " << got.r << " " << got.g << " "
                                                 << got.b;
    }
    vr::SetStereoEnabled(false);
}
