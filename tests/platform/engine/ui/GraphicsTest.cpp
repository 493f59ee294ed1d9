/*
 * Checks images on a canvas: failed loads, fill and size rules, and a canvas attached to a camera.
 * Most checks read the component straight after a call, with no frame stepped. The camera test
 * projects world positions back through the camera, so it compares placement and hit testing with
 * what appears on the screen.
 */
#include "platform/engine/Log.h"
#include "platform/engine/ui/RawImage.h"
#include "tests/platform/engine/ui/InterfaceTest.h"

using namespace engine;

namespace {

class InterfaceGraphicsTest : public testing_support::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(InterfaceGraphicsTest, MissingImageFilesLogTheirPathAndLeaveNoAsset) {
    // The capture must exist before the loads below, or their error lines would be missed.
    LogCapture capture;
    Image* image = MakeImage(canvas_->sceneObject(), "Image", {0, 0});
    image->LoadSprite("Textures/no-such-sprite.png");
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no-such-sprite.png"));

    auto* raw = SceneObject::Create("Raw", &canvas_->transform())->AddComponent<RawImage>();
    raw->LoadTexture("Textures/no-such-texture.png");
    EXPECT_EQ(raw->texture, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no-such-texture.png"));
    raw->SetNativeSize();  // nothing to size to
    // With no texture the call keeps the rect's 100 by 100, which is what it had when created.
    EXPECT_EQ(raw->rectTransform()->size(), Vector2(100, 100));
}

TEST_F(InterfaceGraphicsTest, FillAmountIsClampedAndNativeSizeFollowsTheSprite) {
    Image* image = MakeImage(canvas_->sceneObject(), "Image", {0, 0}, {300, 100});
    image->type = ImageType::Filled;
    // Fill is held between 0 and 1, so 1.5 becomes 1 and -0.5 becomes 0.
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), 0.f);

    image->sprite = Sprite::FromTexture(std::make_shared<Texture2D>(64, 32, "wide"));
    image->preserveAspect = true;
    // The sprite is 2:1 and the rect 300 by 100, so height is the limit: the drawing is 200 by
    // 100, centred, and starts at x = -100.
    EXPECT_EQ(image->GetDrawingRect(), Rect(-100, -50, 200, 100));
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->size(), Vector2(64, 32));
}

TEST_F(InterfaceGraphicsTest, CameraCanvasFillsTheViewAtItsPlaneDistance) {
    Camera* cam = MakeCamera("Cam", {0, 0, -5});
    Canvas* canvas = MakeCanvas("Screen", CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->planeDistance = 10;
    // Places the canvas now, so its corners can be read without running a frame.
    canvas->RefreshScreenPose();
    auto corners = canvas->sceneObject()->GetComponent<InterfaceRect>()->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right. Filling the view means viewport (0,
    // 0) to (1, 1), and z is the distance from the camera.
    Vector3 bottomLeft = cam->WorldToViewportPoint(corners[0]);
    Vector3 topRight = cam->WorldToViewportPoint(corners[2]);
    EXPECT_NEAR(bottomLeft.x, 0.f, 1e-4f);
    EXPECT_NEAR(bottomLeft.y, 0.f, 1e-4f);
    EXPECT_NEAR(topRight.x, 1.f, 1e-4f);
    EXPECT_NEAR(topRight.z, 10.f, 1e-4f);

    // Its graphics are hit where they appear on the screen.
    MakeImage(canvas->sceneObject(), "Image", {200, 0}, {100, 100});
    PointerEventData data(system_);
    data.position = Centre() + Vector2(200, 0);
    std::vector<RaycastResult> results;
    system_->RaycastAll(data, results);
    // The fixture's own canvas_ is empty in this test, so the one hit must come from the camera
    // canvas.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].sceneObject->name(), "Image");
    // Projecting the hit back must give the pointer's position again, at the plane distance of 10.
    Vector3 hit = cam->WorldToScreenPoint(results[0].worldPosition);
    EXPECT_NEAR(hit.x, data.position.x, 1e-2f);
    EXPECT_NEAR(hit.z, 10.f, 1e-3f);
}

}  // namespace
