/*
 * Checks which objects a pointer position hits and in what order, across screen overlays, world
 * canvases and physics colliders. Tests build a small scene with the helpers, then HitNames asks
 * the event system for its hits and reduces them to object names, front to back; one test reads
 * the full results instead. A world canvas casts from the camera it is given, so those tests make
 * the main camera first and hand it over. That camera also carries the physics raycaster that
 * finds the cubes.
 */
#include "platform/engine/Physics.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/PhysicsRaycaster.h"
#include "tests/platform/engine/ui/InterfaceTest.h"

using namespace engine;

namespace {

class InterfaceRaycastTest : public testing_support::InterfaceTest {
protected:
    // Names keep the order of RaycastAll, so comparing with a vector checks order and count as
    // well as membership.
    std::vector<std::string> HitNames(Vector2 point) {
        PointerEventData data(system_);
        data.position = point;
        std::vector<RaycastResult> results;
        system_->RaycastAll(data, results);
        std::vector<std::string> names;
        for (const RaycastResult& r : results) names.push_back(r.sceneObject->name());
        return names;
    }

    // The main camera at the origin looking along +z, casting into physics too.
    Camera* MakeMainCamera() {
        Camera* cam = MakeCamera("Main");
        cam->sceneObject()->SetTag("MainCamera");
        cam->sceneObject()->AddComponent<PhysicsRaycaster>();
        return cam;
    }

    // The collider keeps its default size; its near face lies half a unit before `position`, so a
    // cube at z = 5 is hit at 4.5.
    SceneObject* MakeCube(const std::string& name, Vector3 position, int layer = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>();
        return o;
    }

    // A world canvas `distance` ahead of the origin holding a 1 x 1 unit image at its centre.
    Canvas* MakeWorldCanvas(const std::string& name, float distance, Camera* camera) {
        Canvas* canvas = MakeCanvas(name, CanvasRenderMode::WorldSpace);
        canvas->SetWorldCamera(camera);
        canvas->transform().SetPosition({0, 0, distance});
        canvas->transform().SetLocalScale(Vector3(0.01f));
        MakeImage(canvas->sceneObject(), name + "Image", {0, 0});
        return canvas;
    }
};

TEST_F(InterfaceRaycastTest, OverlappingOverlaysOrderBySortingOrderThenDrawOrder) {
    Canvas* back = MakeCanvas("Back", CanvasRenderMode::ScreenSpaceOverlay, 0);
    Canvas* front = MakeCanvas("Front", CanvasRenderMode::ScreenSpaceOverlay, 5);
    // The front image is made first, so creation order cannot explain why it wins; sorting order 5
    // over 0 does.
    MakeImage(front->sceneObject(), "FrontImage", {0, 0});
    MakeImage(back->sceneObject(), "BackLower", {0, 0});
    MakeImage(back->sceneObject(), "BackUpper", {20, 0});  // drawn after BackLower
    EXPECT_EQ(HitNames(Centre()), (std::vector<std::string>{"FrontImage", "BackUpper", "BackLower"}));
    // BackLower spans -50 to 50 around the centre and BackUpper -30 to 70, so 65 reaches just the
    // second.
    EXPECT_EQ(HitNames(Centre() + Vector2(65, 0)), (std::vector<std::string>{"BackUpper"}));
    EXPECT_TRUE(HitNames({5, 5}).empty());
}

TEST_F(InterfaceRaycastTest, OverlayHitsComeBeforeSceneHits) {
    MakeMainCamera();
    MakeCube("Cube", {0, 0, 5});
    Canvas* overlay = MakeCanvas("Overlay");
    MakeImage(overlay->sceneObject(), "OverlayImage", {0, 0});
    EXPECT_EQ(HitNames(Centre()), (std::vector<std::string>{"OverlayImage", "Cube"}));
}

TEST_F(InterfaceRaycastTest, WorldCanvasAndCollidersOrderByDistance) {
    struct Case {
        float canvasDistance;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{3.f, {"PanelImage", "Cube"}}, Case{8.f, {"Cube", "PanelImage"}}}) {
        // A new engine per case keeps the previous cube and canvas out of the hits, so the scene
        // is built after it. The cube's face is at 4.5: the canvas at 3 comes before it, the one
        // at 8 behind it.
        Restart();
        Camera* cam = MakeMainCamera();
        MakeCube("Cube", {0, 0, 5});
        MakeWorldCanvas("Panel", c.canvasDistance, cam);
        EXPECT_EQ(HitNames(Centre()), c.expected) << "canvas at " << c.canvasDistance;
    }
}

TEST_F(InterfaceRaycastTest, HitsCarryTheStandardResultFields) {
    Camera* cam = MakeMainCamera();
    MakeCube("Cube", {0, 0, 5});
    MakeWorldCanvas("Panel", 3.f, cam);
    PointerEventData data(system_);
    data.position = Centre();
    std::vector<RaycastResult> results;
    system_->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 2u);
    const RaycastResult& panel = results[0];
    EXPECT_TRUE(Math::ApproxEqual(panel.worldPosition, Vector3(0, 0, 3)));
    EXPECT_TRUE(Math::ApproxEqual(panel.worldNormal, Vec3::back));
    // Distance counts from the near clip plane, not from the camera's position, so it is shorter
    // than the depth of 3.
    EXPECT_NEAR(panel.distance, 3.f - cam->nearClipPlane, 1e-4f);
    EXPECT_EQ(panel.module->eventCamera(), cam);
    EXPECT_EQ(panel.screenPosition, Centre());
    const RaycastResult& cube = results[1];
    EXPECT_TRUE(Math::ApproxEqual(cube.worldPosition, Vector3(0, 0, 4.5f)));
    EXPECT_TRUE(Math::ApproxEqual(cube.worldNormal, Vec3::back));
    EXPECT_NE(cube.module.get(), panel.module.get());
}

TEST_F(InterfaceRaycastTest, NonTargetsAndNonBlockingGroupsLetRaysThrough) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage(canvas->sceneObject(), "Bottom", {0, 0});
    Image* notTarget = MakeImage(canvas->sceneObject(), "NotTarget", {0, 0});
    notTarget->raycastTarget = false;
    Image* passThrough = MakeImage(canvas->sceneObject(), "PassThrough", {0, 0});
    passThrough->sceneObject()->AddComponent<InterfaceGroup>()->SetBlocksRaycasts(false);
    Image* own = MakeImage(passThrough->sceneObject(), "OwnGroup", {0, 0});
    auto* ownGroup = own->sceneObject()->AddComponent<InterfaceGroup>();
    // OwnGroup's group blocks by default but still inherits its parent's non-blocking setting. It
    // becomes a hit once it ignores parent groups, and comes ahead of Bottom because it is drawn
    // later.
    EXPECT_EQ(HitNames(Centre()), (std::vector<std::string>{"Bottom"}));
    ownGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitNames(Centre()), (std::vector<std::string>{"OwnGroup", "Bottom"}));
}

TEST_F(InterfaceRaycastTest, PhysicsEventMaskFiltersLayers) {
    Camera* cam = MakeMainCamera();
    MakeCube("Cube", {0, 0, 5}, 8);
    auto* physics = cam->sceneObject()->GetComponent<PhysicsRaycaster>();
    // Bit n of the mask stands for layer n: this value clears bit 8 alone, the next one sets bit 8
    // alone.
    physics->eventMask = ~(1u << 8);
    EXPECT_TRUE(HitNames(Centre()).empty());
    physics->eventMask = 1u << 8;
    EXPECT_EQ(HitNames(Centre()), (std::vector<std::string>{"Cube"}));
}

TEST_F(InterfaceRaycastTest, BorrowedCanvasCameraCastsUntilGivenBack) {
    Camera* cam = MakeMainCamera();
    Canvas* canvas = MakeWorldCanvas("Panel", 3.f, cam);
    Camera* away = MakeCamera("Away");
    away->transform().SetRotation(Math::Euler(0, 180, 0));
    away->SetEnabled(false);  // a camera that never renders still casts

    Camera* lent = canvas->worldCamera();
    canvas->SetWorldCamera(away);
    // The canvas casts from its own camera: the main camera still faces the panel, but `away`
    // looks along -z and misses it.
    EXPECT_TRUE(HitNames(Centre()).empty());
    away->transform().SetRotation(QuatIdentity());
    away->transform().SetPosition({0, 0, 1});
    EXPECT_EQ(HitNames(Centre()), (std::vector<std::string>{"PanelImage"}));
    canvas->SetWorldCamera(lent);
    EXPECT_EQ(canvas->eventCamera(), cam);
}

}  // namespace
