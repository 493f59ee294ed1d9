/*
 * Checks the geometry of InterfaceRect: how anchors, size delta, pivot and anchored position
 * combine into a local rectangle and a transform position, and how a screen point is tested
 * against the result. Two tests look through a canvas, one in world space with a camera and one
 * laid over the screen with a null camera. The last builds its interface inside a registered scene
 * and reads the layout back through a raycast, so it must make a new event system after loading.
 */
#include "tests/platform/engine/ui/InterfaceTest.h"

using namespace engine;

namespace {

class InterfaceRectTest : public testing_support::InterfaceTest {};

// The stretched size is the anchor span times the parent size plus the size delta: 200 * 1 - 20 =
// 180 wide and 100 * 0.5 + 0 = 50 high.
TEST_F(InterfaceRectTest, StretchedChildFollowsParentSizeAndKeepsItsAnchoredPosition) {
    SceneObject* parent = SceneObject::Create("Parent");
    auto* p = parent->AddComponent<InterfaceRect>();
    p->SetSizeDelta({200, 100});
    SceneObject* child = SceneObject::Create("Child", &parent->transform());
    auto* c = child->AddComponent<InterfaceRect>();
    c->SetAnchorMin({0, 0});
    c->SetAnchorMax({1, 0.5f});
    c->SetSizeDelta({-20, 0});
    c->SetPivot({0, 0});
    c->SetAnchoredPosition({10, 5});
    EXPECT_EQ(c->rect(), Rect(0, 0, 180, 50));
    // Pivot at the anchors' bottom-left corner, which is the parent's (-100, -50).
    EXPECT_TRUE(Math::ApproxEqual(child->transform().localPosition(), Vector3(-90, -45, 0)));

    // Resizing the parent alone must lay the child out again: 400 - 20 = 380 by 200 * 0.5 = 100.
    // The parent's corner is now (-200, -100), so the child runs from (-190, -95) to (190, 5).
    p->SetSizeDelta({400, 200});
    EXPECT_EQ(c->rect(), Rect(0, 0, 380, 100));
    EXPECT_TRUE(Math::ApproxEqual(c->anchoredPosition(), Vector2(10, 5)));
    auto corners = c->GetWorldCorners();
    EXPECT_TRUE(Math::ApproxEqual(corners[0], Vector3(-190, -95, 0)));
    EXPECT_TRUE(Math::ApproxEqual(corners[2], Vector3(190, 5, 0)));

    // Moving the transform is moving the anchored position.
    child->transform().SetLocalPosition({0, 0, 0});
    // The anchors' corner sits at (-200, -100), so local zero is (200, 100) away from it.
    EXPECT_TRUE(Math::ApproxEqual(c->anchoredPosition(), Vector2(200, 100)));
}

TEST_F(InterfaceRectTest, ScreenPointInRectangleThroughWorldSpaceCanvas) {
    Camera* cam = MakeCamera("Cam", {0, 0, -10});
    Canvas* canvas = MakeCanvas("World", CanvasRenderMode::WorldSpace);
    canvas->transform().SetPosition({0, 0, 0});
    canvas->transform().SetRotation(Math::Euler(0, 30, 0));
    canvas->transform().SetLocalScale(Vector3(0.01f));
    Image* panel = MakeImage(canvas->sceneObject(), "Panel", {100, 0}, {200, 100});  // 2 x 1 units
    InterfaceRect* rect = panel->rectTransform();

    auto corners = rect->GetWorldCorners();
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Vector3 edge = (corners[2] + corners[3]) * 0.5f;  // middle of the right edge
    auto screen = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    };
    struct Case {
        Vector3 world;
        bool inside;
    };
    // The half-width is 1 unit, so 0.95 and 1.05 fall 0.05 units either side of the right edge;
    // the last point lies 0.1 above the top-left corner.
    for (const Case& c : {Case{centre, true}, Case{Math::LerpUnclamped(centre, edge, 0.95f), true},
                          Case{Math::LerpUnclamped(centre, edge, 1.05f), false}, Case{corners[1] + Vector3(0, 0.1f, 0), false}}) {
        EXPECT_EQ(rect->ContainsScreenPoint(screen(c.world), cam), c.inside)
            << c.world.x << "," << c.world.y << "," << c.world.z;
    }
    Vector2 local;
    ASSERT_TRUE(rect->ScreenPointToLocalPoint(screen(centre), cam, local));
    EXPECT_TRUE(Math::ApproxEqual(local, Vector2(0, 0)) || glm::length(local) < 1e-2f);

    // Behind the camera nothing is inside.
    cam->transform().SetRotation(Math::Euler(0, 180, 0));
    EXPECT_FALSE(rect->ContainsScreenPoint(Centre(), cam));
}

TEST_F(InterfaceRectTest, OverlayCanvasCoversTheScreenInPixels) {
    Canvas* canvas = MakeCanvas("Overlay");
    auto* rect = canvas->sceneObject()->GetComponent<InterfaceRect>();
    EXPECT_EQ(rect->size(), Vector2(Screen::width(), Screen::height()));
    Image* corner = MakeImage(canvas->sceneObject(), "Corner", {0, 0}, {10, 10});
    corner->rectTransform()->SetAnchorMin({1, 1});
    corner->rectTransform()->SetAnchorMax({1, 1});
    corner->rectTransform()->SetPivot({1, 1});
    // Anchors and pivot at the top-right put the 10 x 10 image flush with that corner of the
    // screen: 5 pixels in from the right edge is inside, 15 is past its left side.
    EXPECT_TRUE(corner->rectTransform()->ContainsScreenPoint({Screen::width() - 5.f, Screen::height() - 5.f}, nullptr));
    EXPECT_FALSE(corner->rectTransform()->ContainsScreenPoint({Screen::width() - 15.f, Screen::height() - 5.f}, nullptr));
}

TEST_F(InterfaceRectTest, RectanglesCanBeLaidOutInsideSceneBuilders) {
    SceneManager::RegisterScene("BuiltInterface", [](Scene&) {
        SceneObject* root = SceneObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        Image* image = SceneObject::Create("Image", &root->transform())->AddComponent<Image>();
        image->rectTransform()->SetAnchorMin({0, 0});
        image->rectTransform()->SetAnchorMax({0, 0});
        image->rectTransform()->SetPivot({0, 0});
        image->rectTransform()->SetSizeDelta({40, 40});
    });
    SceneManager::LoadScene("BuiltInterface");
    Step();
    MakeEventSystem();  // the load replaced the fixture's scene
    PointerEventData data(system_);
    // The image spans 0 to 40 on both axes from the bottom-left corner, so (20, 20) is its middle.
    data.position = {20, 20};
    std::vector<RaycastResult> results;
    system_->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].sceneObject->name(), "Image");
}

}  // namespace
