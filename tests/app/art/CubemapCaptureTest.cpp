/*
 * Exercises cubemaps at two levels. Plain value tests cover sampling by direction, copying and
 * mipmaps. Engine tests cover a creator component that blends face edges, captures the scene in
 * one call, or captures the screen over several frames. The tests paint or place a distinct colour
 * in each axis direction and then sample along that direction, so a swapped or mirrored face shows
 * up as a wrong colour. In the capture tests the creator writes into a shared cubemap, which the
 * test reads back through its own pointer.
 */
#include "app/art/CubemapCreator.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "tests/host/GlEngineTest.h"

using namespace engine;
using app::CubemapCreator;

namespace {

// Each face filled with its own colour, plus a mark in the top-left corner of +Z.
Cubemap PaintedCubemap(int size) {
    Cubemap cube(size);
    const std::pair<CubemapFace, Color> paints[] = {
        {CubemapFace::PositiveX, Color::Red()},  {CubemapFace::NegativeX, Color::Green()},
        {CubemapFace::PositiveY, Color::Blue()}, {CubemapFace::NegativeY, Color(1, 1, 0)},
        {CubemapFace::PositiveZ, Color::White()}, {CubemapFace::NegativeZ, Color(1, 0, 1)}};
    for (auto [face, colour] : paints) cube.face(face).Fill(colour);
    // Painted after the fills, because filling +Z later would wipe the mark out.
    cube.face(CubemapFace::PositiveZ).SetPixel(0, 0, Color::Black());
    return cube;
}

// Compares red, green and blue one by one and ignores alpha. A transparent black therefore counts
// as black here, and tests that care about a missing sample must look at alpha themselves.
bool Near(const Color& a, const Color& b, float tolerance = 0.08f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

TEST(Cubemap, DirectionsSampleTheFaceTheyPointAtWithRowZeroAtTheTop) {
    const Cubemap cube = PaintedCubemap(8);
    EXPECT_TRUE(Near(cube.Sample({1, 0, 0}), Color::Red()));
    // The direction need not be of unit length or lie on an axis. The largest component, here -x,
    // decides the face.
    EXPECT_TRUE(Near(cube.Sample({-1, 0.2f, 0}), Color::Green()));
    EXPECT_TRUE(Near(cube.Sample({0, 1, 0}), Color::Blue()));
    EXPECT_TRUE(Near(cube.Sample({0, -1, 0}), Color(1, 1, 0)));
    EXPECT_TRUE(Near(cube.Sample({0, 0, -1}), Color(1, 0, 1)));
    // On +Z, x/z = -0.99 maps to (1 - 0.99) / 2 * 8 = 0.04, which is column 0. With y up and row 0
    // at the top, y = 0.99 lands in row 0 as well, so the black pixel is hit. The opposite corner
    // below gives 7.96, the last column and row, which is still white.
    EXPECT_TRUE(Near(cube.Sample({-0.99f, 0.99f, 1}), Color::Black())) << "top-left seen facing +z";
    EXPECT_TRUE(Near(cube.Sample({0.99f, -0.99f, 1}), Color::White()));
    // A zero vector or one holding NaN names no face. The result is marked by alpha 0, which Near
    // would not notice.
    EXPECT_EQ(cube.Sample({0, 0, 0}).a, 0.f);
    EXPECT_EQ(cube.Sample({std::nanf(""), 0, 1}).a, 0.f);
}

TEST(Cubemap, CopiesOwnTheirFacesAndMipmapsHalveDownToOnePixel) {
    Cubemap cube = PaintedCubemap(8);
    Cubemap copy = cube;
    // Painting the copy must leave the source red; shared pixel storage would turn both black.
    copy.face(CubemapFace::PositiveX).Fill(Color::Black());
    EXPECT_TRUE(Near(cube.Sample({1, 0, 0}), Color::Red()));
    cube.Apply(true);
    // A size of 8 gives the levels 8, 4, 2 and 1, so there are four and the last has index 3.
    // Averaging an evenly red face keeps it red down to that single pixel.
    EXPECT_EQ(cube.mipCount(), 4);
    EXPECT_EQ(cube.mip(CubemapFace::PositiveX, 3).width(), 1);
    EXPECT_TRUE(Near(cube.mip(CubemapFace::PositiveX, 3).GetPixel(0, 0), Color::Red()));
}

class CubemapBlend : public testing_support::EngineTest {};

TEST_F(CubemapBlend, MixesNeighbouringFacesAtTheirSharedEdge) {
    auto cube = std::make_shared<Cubemap>(PaintedCubemap(16));
    auto* creator = SceneObject::Create("Creator")->AddConfigured<CubemapCreator>([&](auto& c) { c.targetCubemap = cube; });
    creator->BlendFaces();
    // White is (1, 1, 1) and red is (1, 0, 0), so mixing them leaves the red channel at 1 and
    // lowers green. That is why green shows the blend and red must stay high.
    const Color edge = cube->face(CubemapFace::PositiveZ).GetPixel(15, 8);  // next to +X
    EXPECT_GT(edge.r, 0.9f);
    EXPECT_LT(edge.g, 0.8f) << "white mixed with red";
    EXPECT_TRUE(Near(cube->face(CubemapFace::PositiveZ).GetPixel(8, 8), Color::White())) << "the middle stays";
}

class CubemapCapture : public testing_support::GlEngineTest {};

TEST_F(CubemapCapture, EachFaceSeesWhatLiesInItsDirection) {
    // The first six marks lie one on each axis. The seventh shares the +Z face with the white one
    // and sits off centre, so it tells a mirrored or upside-down face from a correct one.
    const std::pair<Vector3, Color> marks[] = {
        {{5, 0, 0}, Color::Red()},       {{-5, 0, 0}, Color::Green()}, {{0, 5, 0}, Color::Blue()},
        {{0, -5, 0}, Color(1, 1, 0)},    {{0, 0, 5}, Color::White()},  {{0, 0, -5}, Color(1, 0, 1)},
        {{-2.5f, 2.5f, 5}, Color(0, 1, 1)}};  // up and to the left, seen facing +z
    for (auto [position, colour] : marks) {
        SceneObject* cube = PrimitiveMesh::CreateObject(PrimitiveType::Cube, "Mark");
        cube->transform().SetPosition(position);
        auto material = Material::Create("Unlit/Color");
        material->SetColor(colour);
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    auto target = std::make_shared<Cubemap>(32);
    auto* creator = SceneObject::Create("Creator")->AddConfigured<CubemapCreator>([&](CubemapCreator& c) {
        c.targetCubemap = target;
        c.clearFlags = CameraClearFlags::SolidColor;
    });
    Step();
    ASSERT_TRUE(creator->CreateCubemap());
    // The creator's object starts without children, so a count of 0 means that nothing the capture
    // put under it stays behind.
    EXPECT_EQ(creator->sceneObject()->transform().childCount(), 0) << "the capture camera is gone";
    for (auto [position, colour] : marks)
        EXPECT_TRUE(Near(target->Sample(position), colour))
            << position.x << "," << position.y << "," << position.z;
    const Texture2D& front = target->face(CubemapFace::PositiveZ);
    // For the mark at (-2.5, 2.5, 5), x/z = -0.5 gives (1 - 0.5) / 2 * 32 = 8. The same sum from
    // the top gives row 8. A face stored bottom-up would have the mark near row 24.
    EXPECT_TRUE(Near(front.GetPixel(8, 8), Color(0, 1, 1))) << "row 0 of a face is its top";
    EXPECT_TRUE(Near(target->Sample({1, 1, 1}), Color::Black())) << "nothing there: the background";
}

TEST_F(CubemapCapture, ScreenCaptureTakesOneFacePerFrameAndGivesTheCamerasBack) {
    Camera* main = MakeCamera("Main");
    SceneObject* cube = PrimitiveMesh::CreateObject(PrimitiveType::Cube, "Mark");
    cube->transform().SetPosition({5, 0, 0});
    auto material = Material::Create("Unlit/Color");
    material->SetColor(Color::Red());
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto target = std::make_shared<Cubemap>(16);
    auto* creator = SceneObject::Create("Creator")->AddConfigured<CubemapCreator>([&](CubemapCreator& c) {
        c.targetCubemap = target;
        c.clearFlags = CameraClearFlags::SolidColor;
    });
    creator->CreateCubemapFromScreen();
    // Checked before a frame has run: the scene's camera is switched off by the call itself.
    EXPECT_FALSE(main->enabled());
    // Six faces at one per frame cannot be finished after five frames, but must be after seven.
    // The main camera has to be enabled again by then.
    Steps(5);
    EXPECT_TRUE(creator->isCapturingScreen());
    Steps(2);
    EXPECT_FALSE(creator->isCapturingScreen());
    EXPECT_TRUE(main->enabled());
    EXPECT_TRUE(Near(target->Sample({1, 0, 0}), Color::Red()));
    // Nothing stands in this direction, so it shows the background. Red here would mean that a
    // face was written to the wrong slot.
    EXPECT_TRUE(Near(target->Sample({0, 0, 1}), Color::Black()));
}

TEST_F(CubemapCapture, ScreenCaptureIsRefusedOnATallScreen) {
    Screen::SetSize(100, 200);
    auto* creator = SceneObject::Create("Creator")->AddConfigured<CubemapCreator>(
        [](CubemapCreator& c) { c.targetCubemap = std::make_shared<Cubemap>(8); });
    // Must exist before the call so that it sees the warning. The refusal leaves no capture
    // running.
    LogCapture log;
    creator->CreateCubemapFromScreen();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, CubemapCreator::kAspectWarning));
    EXPECT_FALSE(creator->isCapturingScreen());
}

}  // namespace
