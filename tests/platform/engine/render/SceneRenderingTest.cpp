/*
 * Checks lights, fog, lines and sprites, partly as settings and meshes and partly as whole frames
 * sent to a recording backend. The frame tests build objects, call Step() and then read
 * backend_->views.back(), the latest recorded view, for its light count, settings or draws. The
 * geometry tests run no frame: they call WorldPositions or BuildMesh directly and measure the
 * result. Fog maths runs on a bare RenderSettingsValues, so it needs no engine fixture.
 */
#include "platform/engine/render/Light.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SpriteRenderer.h"

#include "tests/platform/engine/render/RecordingRenderTest.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class RenderSceneTest : public testing_support::RecordingRenderTest {
protected:
    // The base fixture is set up before the camera is made. A camera has to exist in these scenes
    // because the tests read views.back(), which needs at least one recorded view.
    void SetUp() override {
        RecordingRenderTest::SetUp();
        MakeCamera("camera");
    }
};

TEST_F(RenderSceneTest, EnabledLightsReachTheViewWithTheirSettings) {
    Light* sun = SceneObject::Create("sun")->AddComponent<Light>();
    Light* torch = SceneObject::Create("torch")->AddConfigured<Light>([](Light& l) {
        l.type = LightType::Spot;
        l.spotAngle = 45;
        l.intensity = 2;
        l.shadowStrength = 0.5f;
        l.range = 12;
    });
    // Disabling the component is enough to keep this light out of both the list and the view,
    // although its object stays active.
    SceneObject::Create("off")->AddComponent<Light>()->SetEnabled(false);
    // ElementsAre compares order as well as content, so the lights must be listed in creation
    // order with the disabled one missing.
    EXPECT_THAT(Light::allLights(), ElementsAre(sun, torch));
    EXPECT_EQ(torch->spotAngle, 45.f);
    Step();
    EXPECT_EQ(backend_->views.back().lights, 2);
    // The Light itself stays enabled here. Its inactive object takes it out of the next view, so
    // the count drops from 2 to 1.
    torch->sceneObject()->SetActive(false);
    Step();
    EXPECT_EQ(backend_->views.back().lights, 1);
}

TEST_F(RenderSceneTest, FogSettingsReachTheViewAndANewEngineStartsFromDefaults) {
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogDensity = 0.06f;
    RenderSettings::Current().fogColor = Color::Blue();
    // The settings are copied into a view when a frame is drawn, so a step must come between
    // changing them and reading the view.
    Step();
    EXPECT_TRUE(backend_->views.back().settings.fog);
    EXPECT_EQ(backend_->views.back().settings.fogDensity, 0.06f);
    // The values set above must not survive a restart: fog goes back to off and the density from
    // 0.06 to 0.01.
    RestartEngine();
    EXPECT_FALSE(RenderSettings::Current().fog);
    EXPECT_EQ(RenderSettings::Current().fogDensity, 0.01f);
}

struct FogCase {
    const char* name;
    FogMode mode;
    // Linear cases use start and end, the exponential ones use density, and the fields a mode
    // doesn't need are 0 in the table. An expected factor of 1 leaves the colour alone and 0 is
    // full fog.
    float density, start, end, distance, expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const FogCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderFogFactorTest : public ::testing::TestWithParam<FogCase> {};

TEST_P(RenderFogFactorTest, FogFactorFollowsTheMode) {
    const FogCase& c = GetParam();
    RenderSettingsValues v;
    v.fog = true;
    v.fogMode = c.mode;
    v.fogDensity = c.density;
    v.fogStartDistance = c.start;
    v.fogEndDistance = c.end;
    EXPECT_NEAR(v.FogFactor(c.distance), c.expected, 1e-4f);
}

// Linear is (end - distance) / (end - start), held between 0 and 1: (110 - 60) / 100 = 0.5. With
// start and end both 10 that would divide by zero, and the expected result past the end is 0. Both
// exponential cases have density * distance = 1, so each gives exp(-1) = 0.367879. The lambda
// turns the case names into test names, which must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    RenderFogModes, RenderFogFactorTest,
    ::testing::Values(FogCase{"LinearHalfway", FogMode::Linear, 0, 10, 110, 60, 0.5f},
                      FogCase{"LinearBeforeStart", FogMode::Linear, 0, 10, 110, 5, 1.f},
                      FogCase{"LinearBeyondEnd", FogMode::Linear, 0, 10, 110, 500, 0.f},
                      FogCase{"LinearEmptySpan", FogMode::Linear, 0, 10, 10, 20, 0.f},
                      FogCase{"Exponential", FogMode::Exponential, 0.1f, 0, 0, 10, 0.367879f},
                      FogCase{"ExponentialSquared", FogMode::ExponentialSquared, 0.1f, 0, 0, 10,
                              0.367879f},
                      FogCase{"AtTheCamera", FogMode::ExponentialSquared, 0.05f, 0, 0, 0, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderFogFactor, FogOffLeavesColoursAlone) {
    EXPECT_EQ(RenderSettingsValues{}.FogFactor(1000), 1.f);
}

TEST_F(RenderSceneTest, LinePointsInLocalSpaceComeOutInWorldSpace) {
    SceneObject* o = SceneObject::Create("label");
    o->transform().SetPosition({1, 0, 0});
    o->transform().SetLocalScale({2, 2, 2});
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 1, 0});
    // The count set above makes 0 and 1 the valid indices, so this write must neither grow the
    // line nor crash, and reading index 2 gives zero.
    line->SetPosition(2, {9, 9, 9});  // out of range: ignored
    EXPECT_EQ(line->GetPosition(2), Vec3::zero);
    // A new line renderer treats its points as world positions, so the object's offset and scale
    // have no effect yet.
    EXPECT_THAT(line->WorldPositions(), ElementsAre(Vector3(0, 0, 0), Vector3(0, 1, 0)));
    line->useWorldSpace = false;
    auto world = line->WorldPositions();
    EXPECT_TRUE(Math::ApproxEqual(world[0], Vector3(1, 0, 0)));
    // Scale is applied before the offset: (0, 1, 0) becomes (0, 2, 0) and then (1, 2, 0).
    EXPECT_TRUE(Math::ApproxEqual(world[1], Vector3(1, 2, 0)));
}

TEST_F(RenderSceneTest, LineInterpolatesWidthAndColourAndNeedsTwoPoints) {
    auto* line = SceneObject::Create("pointer")->AddComponent<LineRenderer>();
    line->startWidth = 0.05f;
    line->endWidth = 0.15f;
    line->startColor = Color::White();
    line->endColor = Color::Black().WithAlpha(0);
    EXPECT_NEAR(line->WidthAt(0.5f), 0.1f, 1e-6f);
    // Alpha is interpolated along with the other channels, so the far end is fully transparent
    // black.
    EXPECT_EQ(line->ColorAt(1), Color(0, 0, 0, 0));
    EXPECT_EQ(line->sharedMaterial(), Material::DefaultLine());
    // One point makes no segment, so the renderer must send no draw at all.
    line->SetPositionCount(1);
    Step();
    EXPECT_TRUE(backend_->views.back().draws.empty());
    // SetPositions also sets the count, so the line has two points again and shows up in the next
    // frame.
    line->SetPositions({{0, 0, 0}, {0, 0, 5}});
    Step();
    EXPECT_THAT(backend_->views.back().Objects(), ElementsAre("pointer"));
}

TEST_F(RenderSceneTest, LineStripFacesTheViewerWithWidthAndColourAlongItsLength) {
    auto* line = SceneObject::Create("label line")->AddComponent<LineRenderer>();
    // The segments are 1 and 2 units long, so the middle point lies at 1/3 of the length. Width,
    // colour and uv.x are meant to follow this distance and not the point's index, which would put
    // it at 1/2.
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->endColor = Color::Black();
    Mesh strip;
    line->BuildMesh({0, 0, -10}, strip);  // seen from -z: the strip spreads along y
    // Each point gives two vertices, 2i and 2i + 1, and each segment gives two triangles: 3 points
    // make 6 vertices and 2 segments make 4 triangles. The asserts stop the test before the fixed
    // indices below could run out of range.
    ASSERT_EQ(strip.vertexCount(), 6);
    ASSERT_EQ(strip.triangleCount(), 4);
    EXPECT_NEAR(glm::length(strip.vertices[1] - strip.vertices[0]), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(strip.vertices[5] - strip.vertices[4]), 0.6f, 1e-5f);
    // Width at the middle point is 0.2 + (0.6 - 0.2) / 3, about 0.333.
    EXPECT_NEAR(std::fabs(strip.vertices[2].y - strip.vertices[3].y), 0.2f + 0.4f / 3.f, 1e-5f);
    EXPECT_NEAR(strip.vertices[4].z, 0.f, 1e-6f);
    EXPECT_NEAR(strip.uv[2].x, 1.f / 3.f, 1e-5f);
    EXPECT_EQ(strip.colors[5], Color::Black());
    for (std::size_t t = 0; t < strip.indices.size(); t += 3) {
        // The cross product gives the side a triangle faces by its winding. Swapping two indices
        // would flip its sign.
        Vector3 a = strip.vertices[strip.indices[t]], b = strip.vertices[strip.indices[t + 1]],
                c = strip.vertices[strip.indices[t + 2]];
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.f);  // faces the viewer at -z
    }
    // Closing the loop adds the first point again at the end, so 4 points give 8 vertices.
    line->loop = true;
    line->BuildMesh({0, 0, -10}, strip);
    EXPECT_EQ(strip.vertexCount(), 8);
    line->SetPositionCount(1);
    // The mesh is reused on purpose: a line too short to draw must clear the 8 vertices left from
    // the call before.
    line->BuildMesh({0, 0, -10}, strip);
    EXPECT_EQ(strip.vertexCount(), 0);
}

TEST_F(RenderSceneTest, SpriteQuadCoversItsRectAroundThePivotAndFlips) {
    auto texture = std::make_shared<Texture2D>(256, 128, "atlas");
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    // The rect is the lower right part of the 256 by 128 texture, in pixels. At 64 pixels per unit
    // it becomes 2 by 1 units, and the pivot at (0, 0) puts its lower left corner on the origin.
    sprite->rect = Rect(128, 0, 128, 64);
    sprite->pivot = {0, 0};
    sprite->pixelsPerUnit = 64;
    auto* r = SceneObject::Create("icon")->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->color = Color::Red();
    Mesh quad;
    r->BuildMesh(quad);
    ASSERT_EQ(quad.vertexCount(), 4);
    Bounds b = quad.bounds();
    EXPECT_TRUE(Math::ApproxEqual(b.min, Vector3(0, 0, 0)));
    EXPECT_TRUE(Math::ApproxEqual(b.max, Vector3(2, 1, 0)));
    // The uvs are the rect's corners divided by the texture size: 128 / 256 = 0.5 on the left, 256
    // / 256 = 1 on the right and 64 / 128 = 0.5 at the top. Vertex 0 is lower left and vertex 3
    // upper right.
    EXPECT_TRUE(Math::ApproxEqual(quad.uv[0], Vector2(0.5f, 0)));
    EXPECT_TRUE(Math::ApproxEqual(quad.uv[3], Vector2(1, 0.5f)));
    EXPECT_EQ(quad.colors[2], Color::Red());
    r->flipX = true;
    r->BuildMesh(quad);
    // Flipping swaps the left and right u values, so vertex 0 now samples the right edge of the
    // rect.
    EXPECT_TRUE(Math::ApproxEqual(quad.uv[0], Vector2(1, 0)));
    r->sprite = nullptr;
    r->BuildMesh(quad);
    EXPECT_EQ(quad.vertexCount(), 0);
}

TEST_F(RenderSceneTest, SpriteRendererSizesBySpritePixelsPerUnitAndDrawsTransparent) {
    auto sprite = Sprite::FromTexture(std::make_shared<Texture2D>(200, 100, "fin"));
    auto* r = SceneObject::Create("fin")->AddConfigured<SpriteRenderer>(
        [&](SpriteRenderer& s) { s.sprite = sprite; });
    // A 200 by 100 texture comes out as 2 by 1 units, so FromTexture uses 100 pixels per unit
    // here.
    EXPECT_TRUE(Math::ApproxEqual(r->size(), Vector2(2, 1)));
    r->color = r->color.WithAlpha(0.5f);
    Step();
    ASSERT_EQ(backend_->views.back().draws.size(), 1u);
    EXPECT_EQ(backend_->views.back().draws[0].queue, RenderQueue::kTransparent);
}

TEST_F(RenderSceneTest, MissingTexturePathIsAnErrorLineAnEmptyTextureAndFramesGoOn) {
    LogCapture log;
    auto material = Material::Create("Unlit/Textured", "poster");
    material->SetMainTexture(Texture2D::Load("Textures/NoSuchPoster.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Textures/NoSuchPoster.png"));
    EXPECT_EQ(material->mainTexture(), nullptr);
    SceneObject* quad = PrimitiveMesh::CreateObject(PrimitiveType::Quad, "poster");
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(material);

    // Clearing the log keeps the poster's error out of the check for the sprite's own error.
    log.Clear();
    auto* sprite = SceneObject::Create("badge")->AddConfigured<SpriteRenderer>(
        [](SpriteRenderer& s) { s.sprite = Sprite::Load("Sprites/NoSuchBadge.png"); });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprites/NoSuchBadge.png"));
    EXPECT_FALSE(sprite->HasGeometry());

    Steps(2);
    // A mesh without its texture is still drawn, while a sprite renderer without a sprite has no
    // geometry and is skipped.
    EXPECT_THAT(backend_->views.back().Objects(),
                ElementsAre("poster"));  // the sprite has nothing to draw
}

}  // namespace
