/*
 * Checks ray casts and trigger callbacks against colliders placed at known spots. Box builds an
 * object with a position, a layer and a box collider; the ray tests cast straight after that,
 * without a frame in between. The trigger test has to step frames, because its enter and exit
 * counts come from hooks the engine calls.
 */
#include "tests/support/EngineTest.h"

#include <limits>

using namespace engine;

namespace {

class TriggerCounter : public Component {
public:
    // Running totals, so a callback repeated in each frame of an overlap would show as a count
    // above 1.
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerExit(Collider*) override { ++exits; }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    BoxCollider* Box(const char* name, Vector3 pos, int layer = 0) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider>();
    }
};

TEST_F(PhysicsTest, RaycastFindsNearestAndAllHitsInOrder) {
    Box("far", {0, 0, 10});
    Box("near", {0, 0, 5});
    Box("aside", {5, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.sceneObject()->name(), "near");
    // The near box is centred at z 5 and reaches 0.5 to each side, so its front face is at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_TRUE(Math::ApproxEqual(hit.normal, {0, 0, -1}));
    auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].sceneObject()->name(), "near");
    EXPECT_EQ(all[1].sceneObject()->name(), "far");
}

TEST_F(PhysicsTest, RayWithANonFinitePartOrNoDirectionCastsNothing) {
    Box("box", {0, 0, 0});  // around every origin below
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Ray rays[] = {Ray({nan, 0, 0}, {0, 0, 1}), Ray({0, 0, -5}, {nan, 0, 1}), Ray({0, 0, -5}, {0, inf, 1}),
                        Ray({-inf, 0, 0}, {1, 0, 0}), Ray({0, 0, -5}, {0, 0, 0})};
    for (const Ray& ray : rays) {
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(ray, hit));
        EXPECT_TRUE(Physics::RaycastAll(ray).empty());
    }
    RaycastHit hit;
    // A distance limit that is not a number also refuses the cast. The same ray without it hits,
    // which shows the box was there to be found.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, nan));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit));
}

TEST_F(PhysicsTest, MaxDistanceAndLayerMaskFilterHits) {
    Box("onUI", {0, 0, 3}, Layers::kUI);
    Box("default", {0, 0, 8});
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    // The nearest face is at 2.5, beyond the limit of 2.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 2.f));
    // The mask has one bit per layer. The UI box stands in front, so reaching the one behind shows
    // that a masked-out collider doesn't block the ray.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.f, 1u << Layers::kDefault));
    EXPECT_EQ(hit.sceneObject()->name(), "default");
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.f, 1u << Layers::kUI));
    EXPECT_EQ(hit.sceneObject()->name(), "onUI");
    EXPECT_EQ(Physics::RaycastAll(ray, 5.f).size(), 1u);
}

TEST_F(PhysicsTest, HitReportsRigidBodyObjectAndSkipsDisabledColliders) {
    SceneObject* body = SceneObject::Create("body");
    body->AddComponent<Rigidbody>();
    SceneObject* part = SceneObject::Create("part", &body->transform());
    part->transform().SetLocalPosition({0, 0, 4});
    auto* sphere = part->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // The collider is on the child, but the hit names the object that carries the body; the
    // collider field still tells which part was struck.
    EXPECT_EQ(hit.sceneObject(), body);
    EXPECT_EQ(hit.collider, sphere);
    // Centre at 4 less the radius of 0.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    part->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
}

TEST_F(PhysicsTest, RotatedScaledBoxIsHitWhereItIs) {
    BoxCollider* b = Box("rotated", {0, 0, 10});
    b->transform().SetLocalRotation(Math::Euler(0, 45, 0));
    b->transform().SetLocalScale({2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // The box has sides of 2, so turned by 45 degrees it points a corner at the ray, half a
    // diagonal (about 1.414) from its centre: a hit near 8.586, where an unturned box would give
    // 9.
    EXPECT_NEAR(hit.distance, 10.f - std::sqrt(2.f), 1e-3f);  // corner first
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOncePerChange) {
    SceneObject* zone = SceneObject::Create("zone");
    zone->AddConfigured<BoxCollider>([](BoxCollider& c) { c.isTrigger = true; });
    auto* zoneCounter = zone->AddComponent<TriggerCounter>();
    SceneObject* mover = SceneObject::Create("mover");
    mover->transform().SetPosition({5, 0, 0});
    mover->AddComponent<SphereCollider>();
    mover->AddComponent<Rigidbody>();
    auto* moverCounter = mover->AddComponent<TriggerCounter>();

    Steps(3, 0.02f);
    EXPECT_EQ(zoneCounter->enters, 0);
    // The sphere now spans x 0 to 1 and overlaps the zone, which ends at 0.5.
    mover->transform().SetPosition({0.5f, 0, 0});
    Steps(3, 0.02f);
    // Three frames of overlap still count as one enter, and both objects are told.
    EXPECT_EQ(zoneCounter->enters, 1);
    EXPECT_EQ(moverCounter->enters, 1);
    mover->transform().SetPosition({5, 0, 0});
    Steps(3, 0.02f);
    EXPECT_EQ(zoneCounter->exits, 1);
    EXPECT_EQ(moverCounter->exits, 1);
}

}  // namespace
