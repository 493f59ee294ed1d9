/*
 * Checks what the renderer puts on the screen, in a render target and in a saved PNG, by placing
 * simple shapes in flat colours and reading single pixels or whole frames. A test builds its
 * scene, calls Step() to draw and then captures; changes to materials, fog or stereo need another
 * Step() before they show. The stereo tests sample at a quarter and three quarters of the width,
 * the middle of each eye's half. Render settings, the stereo switch and the AR source are reached
 * through global functions, not through the fixture.
 */
#include "tests/host/GlEngineTest.h"

#include "platform/ar.h"
#include "platform/engine/render/ImageEncoding.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/vr.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"

using namespace engine;

class RendererPixels : public testing_support::GlEngineTest {
protected:
    // A unit cube `distance` ahead of the origin in a flat colour.
    SceneObject* MakeCube(const Color& color, float distance = 4.f, const char* shader = "Unlit/Color") {
        // The cube gets a material of its own, so a later change through sharedMaterial() leaves
        // other cubes alone.
        SceneObject* cube = PrimitiveMesh::CreateObject(PrimitiveType::Cube, "Cube");
        cube->transform().SetPosition({0, 0, distance});
        auto material = Material::Create(shader);
        material->SetColor(color);
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        return cube;
    }
    // Captures afresh on each call, so it reflects the latest Step().
    Color Centre() { return Capture()->GetPixel(kWidth / 2, kHeight / 2); }
};

TEST_F(RendererPixels, ColouredCubeInFrontOfCameraLandsInTheCentre) {
    MakeCamera();
    MakeCube(Color::Red());
    Step();
    auto image = Capture();
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2, kHeight / 2), Color::Red()));
    // Two opposite corners stay black, so a cube that filled the whole view would fail.
    EXPECT_TRUE(Near(image->GetPixel(5, 5), Color::Black()));
    EXPECT_TRUE(Near(image->GetPixel(kWidth - 5, kHeight - 5), Color::Black()));
}


TEST_F(RendererPixels, CullingMaskHidesTheLayersItLeavesOut) {
    struct Case {
        unsigned mask;
        Color expected;
    };
    // One bit per layer: ~0u draws all layers, ~(1u << 5) all but layer 5, and 1u << 5 layer 5
    // alone. The cube sits on layer 5, so only the middle case expects black.
    for (Case c : {Case{~0u, Color::Red()}, Case{~(1u << 5), Color::Black()}, Case{1u << 5, Color::Red()}}) {
        Camera* camera = MakeCamera();
        camera->cullingMask = c.mask;
        SceneObject* cube = MakeCube(Color::Red());
        cube->SetLayer(5);
        Step();
        EXPECT_TRUE(Near(Centre(), c.expected)) << "mask " << c.mask;
        // A camera left over from one case would go on drawing with its old mask in the next.
        DestroyImmediate(camera->sceneObject());
        DestroyImmediate(cube);
    }
}

TEST_F(RendererPixels, CaptureReturnsThePixelsDrawnAndThePngHoldsTheSame) {
    // Two cameras split the screen: red left, green right.
    Camera* left = MakeCamera("Left");
    left->backgroundColor = Color::Red();
    // The rectangle is x, y, width and height as fractions of the screen, so the second camera
    // starts at 0.5 and is 0.5 wide.
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = MakeCamera("Right");
    right->backgroundColor = Color::Green();
    right->rect = {0.5f, 0, 0.5f, 1};
    // Asked for before the frame: the file is expected once Step() has drawn it.
    ScreenCapture::CaptureScreenshot("shot.png");
    Step();
    auto image = Capture();
    // The loops below index by these sizes, so a mismatch has to stop the test here.
    ASSERT_EQ(image->width(), kWidth);
    ASSERT_EQ(image->height(), kHeight);
    // The comparison is exact: pure red and green survive 8-bit storage unchanged, and a blurred
    // or shifted seam at kWidth / 2 would count as wrong.
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (image->GetPixel(x, y) != (x < kWidth / 2 ? Color::Red() : Color::Green())) ++wrong;
    EXPECT_EQ(wrong, 0);
    auto file = Texture2D::Load(data_ / "shot.png");
    ASSERT_TRUE(file);
    // PNG is lossless, so the decoded file must equal the capture in full.
    EXPECT_EQ(file->pixels(), image->pixels());
}

TEST_F(RendererPixels, RenderTargetGetsTheCameraAndTheScreenDoesNot) {
    RenderTexture target(64, 48);
    Camera* camera = MakeCamera();
    camera->targetTexture = &target;
    MakeCube(Color::Blue());
    Step();
    auto pixels = target.ReadPixels();
    EXPECT_TRUE(Near(pixels->GetPixel(32, 24), Color::Blue()));
    EXPECT_TRUE(Near(pixels->GetPixel(2, 2), Color::Black()));
    // The cube is on the camera's axis, so it would show here if the camera also drew to the
    // screen.
    EXPECT_TRUE(Near(Centre(), Color::Black()));
}

TEST_F(RendererPixels, TransparentMaterialBlendsOverWhatIsBehindIt) {
    MakeCamera();
    // The opaque cube is behind at 6 and the see-through one in front at 3, so the centre ray
    // crosses both.
    MakeCube(Color::Red(), 6.f);
    SceneObject* glass = MakeCube(Color::Green(), 3.f, "Unlit/Transparent");
    glass->GetComponent<MeshRenderer>()->sharedMaterial()->SetFloat("_Opacity", 0.5f);
    Step();
    // Half of green over half of red: 0.5 * (0, 1, 0) + 0.5 * (1, 0, 0) = (0.5, 0.5, 0).
    EXPECT_TRUE(Near(Centre(), Color(0.5f, 0.5f, 0.f)));
}

TEST_F(RendererPixels, LitSurfaceFacingTheLightIsBrightAndFogHidesIt) {
    MakeCamera();
    MakeCube(Color::White(), 4.f, "Lit");
    auto* light = SceneObject::Create("Light")->AddComponent<Light>();
    light->transform().SetRotation(Math::Euler(0, 0, 0));  // shining along +z, onto the face we see
    Step();
    Color lit = Centre();
    EXPECT_GT(lit.r, 0.9f);

    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogMode = FogMode::Linear;
    // The cube's near face is 4 - 0.5 = 3.5 away, well past the end distance of 1, so linear fog
    // covers it completely and only the fog colour is left.
    RenderSettings::Current().fogStartDistance = 0.f;
    RenderSettings::Current().fogEndDistance = 1.f;
    RenderSettings::Current().fogColor = Color(0.f, 0.f, 1.f);
    Step();
    EXPECT_TRUE(Near(Centre(), Color::Blue()));
}

TEST_F(RendererPixels, StereoDrawsOneViewPerEyeSplitByALine) {
    MakeCamera();
    MakeCube(Color::Red());
    vr::SetStereoEnabled(true);
    Step();
    auto image = Capture();
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 4, kHeight / 2), Color::Red()));
    EXPECT_TRUE(Near(image->GetPixel(3 * kWidth / 4, kHeight / 2), Color::Red()));
    // The centre column belongs to the dividing line, while six pixels to its left the eye's
    // background shows, so the line is thin and the cube does not reach it.
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2, kHeight / 2), Color::White()));
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 2 - 6, kHeight / 2), Color::Black()));
    // The lens pass leaves the corners of each eye dark.
    EXPECT_TRUE(Near(image->GetPixel(1, 1), Color::Black()));

    // Without stereo the centre pixel is part of the single view again, so the cube replaces the
    // line there.
    vr::SetStereoEnabled(false);
    Step();
    EXPECT_TRUE(Near(Centre(), Color::Red()));
}

TEST_F(RendererPixels, InsideOutSphereShowsTheVideoCentreStraightAhead) {
    // Red everywhere but a green band round the middle column.
    auto texture = std::make_shared<Texture2D>(64, 32);
    // Columns 28 to 35 are 8 of 64, or 45 degrees of the full turn. The band ends 22.5 degrees to
    // either side of straight ahead, and the view's left edge looks past it into the red.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, x >= 28 && x < 36 ? Color::Green() : Color::Red());
    MakeCamera();
    SceneObject* sphere = PrimitiveMesh::CreateObject(PrimitiveType::InsideOutSphere, "Video");
    // Large enough to surround the camera, which sees the sphere from within.
    sphere->transform().SetLocalScale(Vector3(20.f));
    auto material = Material::Create("Video/360");
    material->SetMainTexture(texture);
    sphere->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    Step();
    EXPECT_TRUE(Near(Centre(), Color::Green()));
    EXPECT_TRUE(Near(Capture()->GetPixel(5, kHeight / 2), Color::Red()));
}

TEST_F(RendererPixels, StereoVideoGivesEachEyeItsHalfOfThePackedImage) {
    // Top half green (left eye), bottom half blue (right eye).
    auto texture = std::make_shared<Texture2D>(32, 32);
    // Rows count up from the bottom, so y >= 16 is the top half.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) texture->SetPixel(x, y, y >= 16 ? Color::Green() : Color::Blue());
    MakeCamera();
    SceneObject* sphere = PrimitiveMesh::CreateObject(PrimitiveType::InsideOutSphere, "Video");
    sphere->transform().SetLocalScale(Vector3(20.f));
    auto material = Material::Create("Video/360");
    material->SetMainTexture(texture);
    material->SetFloat("_StereoPacking", 1.f);
    sphere->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    Step();
    // A single view takes the left eye's half instead of showing both halves squeezed together.
    EXPECT_TRUE(Near(Centre(), Color::Green()));
    vr::SetStereoEnabled(true);
    Step();
    auto image = Capture();
    EXPECT_TRUE(Near(image->GetPixel(kWidth / 4, kHeight / 2), Color::Green()));
    EXPECT_TRUE(Near(image->GetPixel(3 * kWidth / 4, kHeight / 2), Color::Blue()));
}

TEST_F(RendererPixels, ArCameraImageFillsEachEyeAtThatEyesShape) {
    // A wide camera image, green in its middle third, red on either side: a half-width eye
    // (taller than wide) crops it to the green; the whole 4:3 screen shows some red too.
    class WideImageSource : public ar::TrackerSource {
    public:
        WideImageSource() : image_(std::make_shared<Texture2D>(96, 48)) {
            // Green covers columns 30 to 65. At full height a 2:3 eye shows 48 * 2 / 3 = 32
            // columns, 32 to 63, which are all green; a 4:3 screen shows 64, 16 to 79, with red at
            // both ends.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 96; ++x) image_->SetPixel(x, y, x >= 30 && x < 66 ? Color::Green() : Color::Red());
        }
        bool Start(std::string&) override { return true; }
        // No cube is ever reported, as only the camera image matters here.
        std::optional<ar::CubePose> Poll() override { return std::nullopt; }
        std::shared_ptr<Texture2D> image() override { return image_; }

    private:
        std::shared_ptr<Texture2D> image_;
    };
    ar::UseSource(std::make_unique<WideImageSource>());
    ar::Initialize();
    Camera* camera = MakeCamera();
    SceneObject::Create("Tracker")->AddComponent<ar::ArTracker>()->arCamera = camera;
    // The frames give the source time to start and its image time to reach the camera; the
    // assertion below confirms the start.
    Steps(3);
    ASSERT_TRUE(ar::isInitialized());
    // Counts pixels in columns x0 to x1 - 1 where one channel leads the other by more than 0.3.
    // Black corners and the white dividing line have equal channels and count as neither colour.
    const auto count = [](const Texture2D& image, bool red, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x) {
                const Color c = image.GetPixel(x, y);
                if (red ? c.r > c.g + 0.3f : c.g > c.r + 0.3f) ++n;
            }
        return n;
    };
    auto mono = Capture();
    EXPECT_TRUE(Near(mono->GetPixel(kWidth / 2, kHeight / 2), Color::Green()));
    EXPECT_TRUE(Near(mono->GetPixel(4, kHeight / 2), Color::Red()));

    vr::SetStereoEnabled(true);
    Step();
    auto stereo = Capture();
    const int half = kWidth / 2;
    // A third of the eye's pixels is enough, since the lens pass darkens the corners.
    EXPECT_GT(count(*stereo, false, 0, half), half * kHeight / 3);
    EXPECT_GT(count(*stereo, false, half, kWidth), half * kHeight / 3);
    // One red pixel would mean that an eye was given the wider crop of the whole screen.
    EXPECT_EQ(count(*stereo, true, 0, kWidth), 0);
    vr::SetStereoEnabled(false);
}
