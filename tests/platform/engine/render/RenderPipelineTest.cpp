/*
 * Checks the order in which a frame does its work: cameras among themselves, draws within a
 * camera, and the notifications around them. Tests set up cameras and cubes, call Step(), and read
 * the views kept by the recording backend. RenderCamera is tested as the way to draw a camera
 * outside the frame. A second fixture leaves the default backend in place and checks what it
 * reports and what an engine restart resets.
 */
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullRenderBackend.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/render/RenderTexture.h"

#include "tests/platform/engine/render/RecordingRenderTest.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class RenderPipelineTest : public testing_support::RecordingRenderTest {
protected:
    // Gives the cube a material of its own named after the object, so changing the queue or colour
    // of one cube leaves the others alone. Cubes sit on the z axis, straight ahead of the cameras
    // from MakeCamera at z = -10.
    MeshRenderer* Cube(const std::string& name, float z, const std::string& shader = "Lit") {
        SceneObject* o = PrimitiveMesh::CreateObject(PrimitiveType::Cube, name);
        o->transform().SetPosition({0, 0, z});
        auto* r = o->GetComponent<MeshRenderer>();
        r->SetSharedMaterial(Material::Create(shader, name));
        return r;
    }
};

TEST_F(RenderPipelineTest, EachFrameDrawsEveryEnabledCameraOnce) {
    MakeCamera("main");
    Cube("box", 0);
    Step();
    Step();
    EXPECT_EQ(backend_->frames, 2);
    // One camera over two frames gives two views, as the backend keeps them across frames.
    ASSERT_EQ(backend_->views.size(), 2u);
    EXPECT_THAT(backend_->views[1].Objects(), ElementsAre("box"));
    EXPECT_EQ(backend_->views[1].width, Screen::width());
}

// From the camera, near is 11 units away and far 30, so near comes first among the opaque cubes.
// The transparent ones run the other way, 30 before 11. By distance alone glassOnTop, at 40, would
// lead them, but its sorting order of 1 puts it last. The sky is the farthest opaque cube, yet its
// background queue places it first.
TEST_F(RenderPipelineTest, OpaqueFrontToBackThenTransparentBySortingOrderThenBackToFront) {
    MakeCamera("main");
    Cube("far", 20);
    Cube("near", 1);
    Cube("glassFar", 20, "Unlit/Transparent");
    Cube("glassNear", 1, "Unlit/Transparent");
    Cube("glassOnTop", 30, "Unlit/Transparent")->sortingOrder = 1;
    MeshRenderer* sky = Cube("sky", 50);
    sky->sharedMaterial()->SetRenderQueue(RenderQueue::kBackground);
    Step();
    EXPECT_THAT(backend_->views.back().Objects(),
                ElementsAre("sky", "near", "far", "glassFar", "glassNear", "glassOnTop"));
}

TEST_F(RenderPipelineTest, CamerasDrawTargetTexturesFirstThenByDepth) {
    Camera* overlay = MakeCamera("overlay", 5);
    Camera* main = MakeCamera("main", -1);
    Camera* offscreen = MakeCamera("offscreen", 10);
    RenderTexture target(64, 32);
    // A target texture outranks depth: this camera has the highest depth, 10, and was made last,
    // yet it draws first. The other two follow by depth, -1 before 5, against their order of
    // creation.
    offscreen->targetTexture = &target;
    Step();
    ASSERT_EQ(backend_->views.size(), 3u);
    EXPECT_EQ(backend_->views[0].camera, offscreen);
    EXPECT_EQ(backend_->views[0].target, &target);
    EXPECT_EQ(backend_->views[0].width, 64);
    EXPECT_EQ(backend_->views[0].height, 32);
    EXPECT_EQ(backend_->views[1].camera, main);
    EXPECT_EQ(backend_->views[2].camera, overlay);
}

TEST_F(RenderPipelineTest, CullingMaskHidesLayersAndDisabledRenderersDrawNothing) {
    Camera* cam = MakeCamera("main");
    // Clears bit 5 alone, so the camera sees the other layers and skips layer 5.
    cam->cullingMask = ~(1u << 5);
    Cube("ui", 0)->sceneObject()->SetLayer(5);
    Cube("hidden", 0)->SetEnabled(false);
    MeshRenderer* inactive = Cube("inactive", 0);
    inactive->sceneObject()->SetActive(false);
    Cube("shown", 0);
    Step();
    EXPECT_THAT(backend_->views.back().Objects(), ElementsAre("shown"));
}

TEST_F(RenderPipelineTest, BeforeRenderMaySwapMaterialsForTheDrawAndAfterRenderRestoresThem) {
    MakeCamera("main");
    MeshRenderer* r = Cube("statue", 0);
    auto original = r->sharedMaterial();
    // A copy of the material object, so the red colour set below does not reach the original.
    auto copy = std::make_shared<Material>(*original);
    copy->SetName("statue_COPY");
    copy->SetColor(Color::Red());
    std::vector<std::string> calls;
    r->onBeforeRender().Add(this, [&](Camera*) {
        calls.push_back("before");
        // The swap must take effect for the draw that follows, so the pipeline has to pick up the
        // material after this handler has run.
        r->SetSharedMaterial(copy);
    });
    r->onAfterRender().Add(this, [&](Camera*) {
        calls.push_back("after");
        r->SetSharedMaterial(original);
    });
    Camera::onPreRender().Add(this, [&](Camera*) { calls.push_back("camera pre"); });
    Camera::onPostRender().Add(this, [&](Camera*) { calls.push_back("camera post"); });

    Step();
    // These two events are static and outlive the test, while their handlers refer to the local
    // calls list. They have to be removed before it goes out of scope.
    Camera::onPreRender().Remove(this);
    Camera::onPostRender().Remove(this);
    EXPECT_THAT(calls, ElementsAre("camera pre", "before", "after", "camera post"));
    ASSERT_EQ(backend_->views.back().draws.size(), 1u);
    // The recorded name is that of the copy although the original is back in place by now, because
    // the backend stored it during the draw.
    EXPECT_EQ(backend_->views.back().draws[0].material, "statue_COPY");
    EXPECT_EQ(backend_->views.back().draws[0].color, Color::Red());
    EXPECT_EQ(r->sharedMaterial(), original);
    EXPECT_EQ(original->color(), Color::White());
    EXPECT_TRUE(r->isVisible());
}

TEST_F(RenderPipelineTest, NotificationsComeOncePerCameraThatSeesTheRenderer) {
    MakeCamera("left");
    Camera* right = MakeCamera("right");
    Camera* blind = MakeCamera("blind");
    // An empty mask sees no layer, so this camera must not notify the renderer.
    blind->cullingMask = 0;
    MeshRenderer* r = Cube("fish", 0);
    std::vector<Camera*> seenBy;
    r->onBeforeRender().Add(this, [&](Camera* c) { seenBy.push_back(c); });
    Step();
    ASSERT_EQ(seenBy.size(), 2u);
    // Left and right have the same depth, so the later created one is expected second.
    EXPECT_EQ(seenBy[1], right);
}

TEST_F(RenderPipelineTest, RenderCameraDrawsAnInactiveCaptureCameraOnceIntoItsTarget) {
    MakeCamera("main");
    Camera* capture = MakeCamera("capture");
    Cube("box", 0);
    RenderTexture target(40, 30);
    capture->targetTexture = &target;
    capture->sceneObject()->SetActive(false);
    Step();
    ASSERT_EQ(backend_->views.size(), 1u);  // the inactive capture camera is not drawn each frame

    // Draws at once, without a Step() and although the camera's object is inactive.
    RenderPipeline::RenderCamera(*capture);
    ASSERT_EQ(backend_->views.size(), 2u);
    EXPECT_EQ(backend_->views.back().target, &target);
    EXPECT_THAT(backend_->views.back().Objects(), ElementsAre("box"));
    auto pixels = target.ReadPixels();
    EXPECT_EQ(pixels->width(), 40);
    EXPECT_EQ(pixels->height(), 30);
    // The last valid pixel of a 40 by 30 image; green is the backend's answer for textures, not
    // for the screen.
    EXPECT_EQ(pixels->GetPixel(39, 29), Color::Green());
}

TEST_F(RenderPipelineTest, BackendIsToldWhenARenderTextureGoesAway) {
    std::uint64_t id;
    {
        RenderTexture target(8, 8);
        // Taken while the texture exists; the closing brace then destroys it, which is what must
        // reach the backend.
        id = target.id();
    }
    EXPECT_THAT(backend_->released, ElementsAre(id));
}

// Derives from EngineTest directly, so no recording backend replaces the default one.
class RenderNullBackendTest : public testing_support::EngineTest {};

TEST_F(RenderNullBackendTest, DefaultBackendTakesViewsAndReadsBackNothing) {
    SceneObject::Create("camera")->AddComponent<Camera>();
    PrimitiveMesh::CreateObject(PrimitiveType::Sphere, "ball");
    Step();
    auto* null = dynamic_cast<NullRenderBackend*>(&RenderPipeline::backend());
    ASSERT_TRUE(null);
    EXPECT_FALSE(null->drawsPixels());
    EXPECT_EQ(null->views(), 1);
    EXPECT_EQ(null->drawCalls(), 1);
    RenderTexture target(16, 4);
    auto pixels = target.ReadPixels();
    EXPECT_EQ(pixels->width(), 16);
    // Reading back still yields an image of the target's size, filled with the clear colour.
    EXPECT_EQ(pixels->GetPixel(0, 0), Color::Clear());
}

TEST_F(RenderNullBackendTest,
       ANewEngineStartsWithTheNullBackendNoRenderersAndFreshDefaultMaterials) {
    RenderPipeline::SetBackend(std::make_unique<testing_support::RecordingBackend>());
    PrimitiveMesh::CreateObject(PrimitiveType::Cube, "box");
    // Holding this pointer across the restart keeps the old material alive, so a new one cannot
    // have the same address and the comparison below is meaningful.
    std::shared_ptr<Material> sprite = Material::DefaultSprite();
    sprite->SetColor(Color::Red());
    // Everything set above has to be gone afterwards: the recording backend, the cube's renderer
    // and the red tint on the default sprite material.
    RestartEngine();
    EXPECT_TRUE(dynamic_cast<NullRenderBackend*>(&RenderPipeline::backend()));
    EXPECT_TRUE(RenderPipeline::renderers().empty());
    EXPECT_NE(Material::DefaultSprite(), sprite);
    EXPECT_EQ(Material::DefaultSprite()->color(), Color::White());
}

}  // namespace
