/*
 * Steps a running engine with a PointerRenderer in it and checks the line and reticle it makes of
 * its pointer's latest raycast. The fixture puts the line, the renderer and the camera pointer on
 * one object; one test swaps in a scripted pointer with several rays. Tests arrange targets or
 * fields, call Step so that the event system casts and the renderer redraws, and then read points,
 * colours or enabled states. Changes to targets, poses and renderer fields are therefore checked
 * after another Step, while SetToDefaultColour is checked without one.
 */
#include "VantorelEventSystem/CameraPointer.h"
#include "VantorelEventSystem/PointerRenderer.h"
#include "tests/VantorelEventSystem/PointerTest.h"

namespace events_test {
namespace {

class PointerRendererTest : public PointerTest {
protected:
    // A camera pointer at the origin looking along +z, drawn by a renderer on its own object
    // with a line renderer and a reticle.
    void SetUp() override {
        PointerTest::SetUp();
        SceneObject* head = SceneObject::Create("Head");
        line_ = head->AddComponent<LineRenderer>();
        reticle_ = SceneObject::Create("Reticle");
        renderer_ = head->AddConfigured<PointerRenderer>([this](PointerRenderer& r) { r.m_Reticle = reticle_; });
        // The source comes after the renderer, so its pointer does not exist yet when the renderer
        // is added; the renderer has to look it up later.
        source_ = head->AddComponent<CameraPointer>();
    }

    // Measures the first segment only, which is the whole line for a pointer with a single ray.
    float LineLength() const { return glm::length(line_->GetPosition(1) - line_->GetPosition(0)); }

    LineRenderer* line_ = nullptr;
    SceneObject* reticle_ = nullptr;
    PointerRenderer* renderer_ = nullptr;
    CameraPointer* source_ = nullptr;
};

TEST_F(PointerRendererTest, FindsThePointerItsObjectOwnsAndDrawsTheDefaultLengthWhenNothingIsHit) {
    Step();
    EXPECT_EQ(renderer_->pointer.lock().get(), source_->rangedPointer());
    EXPECT_EQ(line_->positionCount(), 2);
    EXPECT_FLOAT_EQ(LineLength(), 5.f);
    EXPECT_TRUE(Math::ApproxEqual(reticle_->transform().position(), Vector3(0, 0, 5)));
    EXPECT_TRUE(Math::ApproxEqual(reticle_->transform().forward(), Vec3::back));
}

TEST_F(PointerRendererTest, LineEndsAtTheHitCappedByMaxDistance) {
    MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
    Step();
    EXPECT_NEAR(LineLength(), 3.f, 1e-2f);
    // The hit stays 3 units away; only the drawn length is cut to 2.
    renderer_->maxDistance = 2;
    Step();
    EXPECT_NEAR(LineLength(), 2.f, 1e-5f);
}

TEST_F(PointerRendererTest, ReticleSitsOnTheHitOffsetAlongItsNormalAndLooksAlongIt) {
    // The canvas lies at z = 3 and its hit normal points back at the origin, so an offset of 0.1
    // puts the reticle at z = 2.9.
    renderer_->m_ReticleOffset = 0.1f;
    MakeTarget(MakeWorldCanvas("Panel", 3), "Button");
    Step();
    EXPECT_TRUE(reticle_->activeSelf());
    // Canvas hits are measured from the raycast camera's near plane, a millimetre short.
    EXPECT_NEAR(glm::length(reticle_->transform().position() - Vector3(0, 0, 2.9f)), 0.f, 2e-3f);
    EXPECT_TRUE(Math::ApproxEqual(reticle_->transform().forward(), Vec3::back));
    renderer_->showReticle = false;
    Step();
    EXPECT_FALSE(reticle_->activeSelf());
}

TEST_F(PointerRendererTest, ReticleOnAFloorTakesTheRayAsItsUp) {
    SceneObject* floor = MakeCube("Floor", {0, -1, 0});
    // The top face is at y = -0.5, so the ray going 45 degrees down meets it at (0, -0.5, 0.5).
    floor->GetComponent<BoxCollider>()->size = {10, 1, 10};
    source_->transform().SetRotation(Math::Euler(45, 0, 0));  // looking down and ahead
    Step();
    ASSERT_NE(source_->rangedPointer()->data->pointerCurrentRaycast.sceneObject.get(), nullptr);
    // The reticle looks along the floor's normal, which is world up, so world up cannot also fix
    // its roll. The ray's part across the floor, +z here, does that.
    EXPECT_TRUE(Math::ApproxEqual(reticle_->transform().forward(), Vec3::up));
    EXPECT_TRUE(Math::ApproxEqual(reticle_->transform().up(), Vec3::forward));
}

TEST_F(PointerRendererTest, LineTakesTheValidColourOverUsableObjectsAndTheInvalidOneElsewhere) {
    Canvas* canvas = MakeWorldCanvas("Panel", 3);
    // An image alone is hit but handles no event, so the pointer over it is not valid until the
    // Button is added.
    SceneObject* plain = SceneObject::Create("Plain", &canvas->transform());
    plain->AddComponent<Image>()->rectTransform()->SetSizeDelta({100, 100});
    Step();
    EXPECT_EQ(line_->startColor, renderer_->invalidColour);
    plain->AddComponent<Button>();
    Step();
    EXPECT_EQ(line_->startColor, renderer_->validColour);
    EXPECT_EQ(line_->endColor, renderer_->validColour);
    renderer_->SetToDefaultColour();
    EXPECT_EQ(line_->startColor, renderer_->defaultColour);
}

TEST_F(PointerRendererTest, SeveralRaysGiveOnePointPerRayEndUpToTheHit) {
    // The cube's near face is at x = 3. The first ray is 2 long and the second meets the face
    // after 3, so the hit distance is 5.
    MakeCube("Cube", {3.5f, 0, 2});
    auto p = AddPointer();
    renderer_->pointer = p;
    p->rays = {Ray(Vec3::zero, Vec3::forward, 2, 0), Ray({0, 0, 2}, Vec3::right, 4, 2),
               Ray({9, 0, 2}, Vec3::up, 1, 7)};
    Step();
    ASSERT_EQ(line_->positionCount(), 4);
    EXPECT_NEAR(p->data->pointerCurrentRaycast.distance, 5.f, 1e-2f);
    EXPECT_TRUE(Math::ApproxEqual(line_->GetPosition(0), Vec3::zero));
    EXPECT_TRUE(Math::ApproxEqual(line_->GetPosition(1), Vector3(0, 0, 2)));
    EXPECT_NEAR(line_->GetPosition(2).x, 3.f, 1e-2f);
    EXPECT_EQ(line_->GetPosition(3), line_->GetPosition(2));  // the hit used the length up
}

TEST_F(PointerRendererTest, LocalSpaceLinesGetPointsInTheLineObjectsSpace) {
    line_->useWorldSpace = false;
    // The line and the source share this object, so the world points (0, 1, 0) and (0, 1, 5)
    // become (0, 0, 0) and (0, 0, 5) in its own space.
    source_->transform().SetPosition({0, 1, 0});
    Step();
    EXPECT_TRUE(Math::ApproxEqual(line_->GetPosition(0), Vec3::zero));
    EXPECT_TRUE(Math::ApproxEqual(line_->GetPosition(1), Vector3(0, 0, 5)));
}

TEST_F(PointerRendererTest, RendererWithoutAPointerHidesItselfForGood) {
    // Nothing on this object supplies a pointer, although the fixture's Head has one; the renderer
    // must not borrow that.
    SceneObject* other = SceneObject::Create("Other");
    auto* otherLine = other->AddComponent<LineRenderer>();
    SceneObject* otherReticle = SceneObject::Create("OtherReticle");
    auto* lonely = other->AddConfigured<PointerRenderer>([&](PointerRenderer& r) { r.m_Reticle = otherReticle; });
    LogCapture log;
    Step();
    EXPECT_FALSE(lonely->enabled());
    EXPECT_FALSE(otherLine->enabled());
    EXPECT_FALSE(otherReticle->activeSelf());
    EXPECT_TRUE(log.Contains("d Head"));
}

}  // namespace
}  // namespace events_test
