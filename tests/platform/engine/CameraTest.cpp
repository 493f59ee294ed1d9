/*
 * Checks that a camera's conversions between world, viewport and screen space agree with its own
 * transform, using one tagged camera per test that also has to be found as the main one.
 */
#include "platform/engine/Camera.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineTest {
protected:
    Camera* MakeCamera() {
        SceneObject* o = SceneObject::Create("cam");
        o->SetTag("MainCamera");
        // Moved and turned away from the identity, so a conversion that ignored the transform
        // would fail.
        o->transform().SetPosition({1, 2, 3});
        o->transform().SetRotation(Math::Euler(0, 90, 0));
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ViewportCentreRayIsTheCameraForward) {
    Camera* cam = MakeCamera();
    Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_TRUE(Math::ApproxEqual(Math::Normalized(ray.direction), cam->transform().forward()));
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    Camera* cam = MakeCamera();
    // The camera is only yawed, so world up is at right angles to its forward: the extra unit
    // raises screen.y and leaves the depth at 5.
    Vector3 world = cam->transform().position() + cam->transform().forward() * 5.f + Vector3(0, 1, 0);
    Vector3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, 5.f, 1e-4f);
    EXPECT_GT(screen.y, Screen::height() / 2.f);  // above the centre
    Vector3 back = cam->ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::length(back - world), 0.f, 1e-3f);
    Vector3 centre = cam->WorldToViewportPoint(cam->transform().position() + cam->transform().forward() * 2.f);
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
}

}  // namespace
