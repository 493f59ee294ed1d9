// The menu world's effects: the portal's stencil switch, the cube's pull, the test rotation and
// the face overlays.
#include "app/menu/CubeEffects.h"
#include "app/menu/Portal.h"
#include "platform/engine/render/MaterialProperties.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/tween.h"
#include "tests/support/EngineTest.h"

namespace {

using app::Portal;

// The stencil comparison is a global material property, not a field of the portal, so its value
// remains readable after the portal is destroyed.
int Stencil() { return engine::GlobalMaterialProperties().GetInt(Portal::kStencilProperty); }

// Sets a device on the z axis in front of a portal at z = 5. The trigger is 2 deep and so reaches
// from z = 4 to z = 6, with the portal's plane in its middle.
class PortalTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject* eye = engine::SceneObject::Create("Device");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>()->nearClipPlane = 0.1f;
        // The small sphere and the rigidbody give the device a physical presence that the portal's
        // trigger can detect.
        eye->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        eye->AddComponent<engine::Rigidbody>();
        device_ = eye;
        engine::SceneObject* door = engine::SceneObject::Create("Portal");
        door->transform().SetPosition({0, 0, 5});
        door->transform().SetRotation(engine::Math::Euler(0, 180, 0));  // its front faces the device
        auto* trigger = door->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {2, 2, 2};
        portal_ = door->AddComponent<Portal>();
        portal_->device = eye;
        MoveTo(0);
    }
    // Places the device in one jump and then runs two physics steps, so that the trigger and the
    // portal have dealt with the new position before a test looks.
    void MoveTo(float z) {
        device_->transform().SetPosition({0, 0, z});
        Steps(2, 0.02f);
    }
    engine::SceneObject* device_ = nullptr;
    Portal* portal_ = nullptr;
};

TEST_F(PortalTest, Portal_WalkingThroughAndBackReturnsTheStencilToEqual) {
    EXPECT_EQ(Stencil(), Portal::kStencilEqual);
    MoveTo(4.5f);  // inside the trigger, still in front
    EXPECT_TRUE(portal_->isColliding);
    EXPECT_EQ(Stencil(), Portal::kStencilEqual);
    MoveTo(5.5f);  // across the plane
    EXPECT_TRUE(portal_->inOtherWorld);
    EXPECT_EQ(Stencil(), Portal::kStencilNotEqual);
    MoveTo(4.5f);  // and back, inside the same trigger: two flips stay consistent
    EXPECT_FALSE(portal_->inOtherWorld);
    EXPECT_EQ(Stencil(), Portal::kStencilEqual);
    MoveTo(0);
    EXPECT_FALSE(portal_->isColliding);
}

TEST_F(PortalTest, Portal_StoppingHalfWayChangesNothingAndDestroyingDrawsEverything) {
    // The three stops at 4.2, 4.6 and 4.2 lie inside the trigger but short of the plane at 5, so
    // entering the trigger alone must not switch worlds.
    MoveTo(4.2f);
    MoveTo(4.6f);
    MoveTo(4.2f);
    EXPECT_FALSE(portal_->inOtherWorld);
    EXPECT_EQ(Stencil(), Portal::kStencilEqual);
    // Destroying the portal must change the global value itself, since no portal is left to do it
    // afterwards.
    engine::DestroyImmediate(portal_->sceneObject());
    EXPECT_EQ(Stencil(), Portal::kStencilNotEqual);
}

class CubeEffects : public testing_support::EngineTest {};

TEST_F(CubeEffects, CubeGravity_PullsTheBodyStraightOntoTheFaceBetweenItAndTheCentre) {
    engine::SceneObject* cube = engine::SceneObject::Create("Cube");
    cube->transform().SetPosition({0, 0, 0});
    cube->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    engine::SceneObject* fish = engine::SceneObject::Create("Fish");
    // The cube's face is at x = 1, so the fish starts 2 from the face and 3 from the centre. A
    // pull towards the centre would also drag it down from y = 0.5, which the y checks would
    // catch.
    fish->transform().SetPosition({3, 0.5f, 0});  // beside the +x face, off its centre line
    auto* body = fish->AddComponent<engine::Rigidbody>();
    body->isKinematic = false;
    body->mass = 2;
    auto* pull = fish->AddComponent<app::CubeGravity>();
    pull->centreOfGravity = cube;
    pull->gravity = 4;
    pull->maxDistance = 10;
    Steps(5, 0.02f);
    // Pulled along -x (the face normal), not towards the centre: y is unchanged.
    EXPECT_LT(body->velocity.x, 0.f);
    EXPECT_NEAR(body->velocity.y, 0.f, 1e-6f);
    EXPECT_LT(fish->transform().position().x, 3.f);
    EXPECT_FLOAT_EQ(fish->transform().position().y, 0.5f);

    // After only 0.1 s of pulling, the fish is still well over 1 away from both the face and the
    // centre.
    pull->maxDistance = 1;  // out of reach: no more pull
    const engine::Vector3 velocity = body->velocity;
    Steps(5, 0.02f);
    // An exact match is possible because nothing else, such as world gravity or drag, alters the
    // velocity once the pull stops.
    EXPECT_EQ(body->velocity, velocity);
}

// Holds the two axes at set values.
class AxisInput : public engine::InputSource {
public:
    float horizontal = 0, vertical = 0;
    void Poll(engine::InputState& state, std::uint64_t, double) override {
        state.SetAxis("Horizontal", horizontal);
        state.SetAxis("Vertical", vertical);
    }
};

TEST_F(CubeEffects, CubeRotation_TurnsByTheHorizontalAndVerticalAxes) {
    AxisInput axes;
    engine_->SetInputSource(&axes);
    auto* rotation = engine::SceneObject::Create("Cube")->AddComponent<app::CubeRotationController>();
    rotation->rotationSpeed = 50;
    struct Case {
        float horizontal, vertical;
        engine::Vector3 axis;  // world axis it turns about
        float degrees;         // per 0.02 s step
    } cases[] = {{1, 0, {0, 0, 1}, -1}, {-1, 0, {0, 0, 1}, 1}, {0, 1, {1, 0, 0}, 1}, {0, 0, {1, 0, 0}, 0}};
    for (const Case& c : cases) {
        axes.horizontal = c.horizontal;
        axes.vertical = c.vertical;
        // Each case starts from no rotation, so turns do not add up from one case to the next.
        rotation->transform().SetRotation(engine::QuatIdentity());
        Step(0.02f);  // one physics step
        const engine::Quaternion expected = engine::Math::AngleAxis(c.degrees, c.axis);
        // A quaternion and its negative are the same rotation, hence the absolute value. The
        // tolerance still notices a missing turn: 1 degree off gives cos(0.5°), about 0.99996,
        // which misses 1 by 3.8e-5.
        EXPECT_NEAR(std::abs(glm::dot(rotation->transform().rotation(), expected)), 1.f, 1e-5f)
            << c.horizontal << " " << c.vertical;
    }
    // The engine holds a pointer to the local axes object, so the fixture's own input has to be
    // put back before that object goes out of scope.
    engine_->SetInputSource(&script_);
}

TEST_F(CubeEffects, CubeOverlays_FadeEndlesslyOnTheirOwnTimingsUntilKilled) {
    engine::SceneObject* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Created inactive so that the three faces are in the list before activation starts their
    // fades.
    auto* overlays = engine::SceneObject::CreateInactive("Overlays")->AddComponent<app::CubeOverlayUI>();
    for (int i = 0; i < 3; ++i)
        overlays->squareOverlays.emplace_back(engine::SceneObject::Create("Face", &canvas->transform())->AddComponent<engine::Image>());
    overlays->sceneObject()->SetActive(true);
    for (const auto& image : overlays->squareOverlays) EXPECT_EQ(image->color.a, 0.f);
    float brightest = 0;
    bool differ = false;
    for (int i = 0; i < 600; ++i) {  // 30 s: every face glows at least twice
        Step(0.05f);
        const float a0 = overlays->squareOverlays[0]->color.a;
        // The peak is sampled in steps of 0.05 s and may fall between two samples, which is why
        // the check below allows 0.02.
        brightest = std::max(brightest, a0);
        // One moment of different alpha is enough to prove that the first two faces do not fade in
        // unison.
        if (std::abs(a0 - overlays->squareOverlays[1]->color.a) > 1e-3f) differ = true;
    }
    EXPECT_NEAR(brightest, app::CubeOverlayUI::kGlowAlpha, 0.02f);
    EXPECT_TRUE(differ);
    overlays->KillOverlaySequences();
    // The tween registry is shared, so asking it shows that the fade is really gone and not merely
    // at a still point.
    EXPECT_FALSE(tween::Tweens::Shared().IsTweening(overlays->squareOverlays[0].get()));
}

}  // namespace
