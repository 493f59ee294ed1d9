/*
 * Drives a pool that spawns its objects when it is created, hands them out by ID, index or at
 * random, and takes them back. Each PoolObject pairs an ID with a builder and a count. A taken
 * object leaves the list and the caller holds its entry, which ReturnToPool needs to put the
 * object back at the end.
 */
#include "VantorelUtils/PoolManager.h"
#include "tests/support/EngineTest.h"

#include <set>

using namespace engine;
using Vantorel::Utils::PoolManager;
using Vantorel::Utils::PoolObject;

namespace {

// The name is captured by value because the builder is stored in the pool and called long after
// this function returns.
TemplateBuilder Named(std::string name) {
    return [name] { return SceneObject::Create(name); };
}

class PoolManagerTest : public testing_support::EngineTest {
protected:
    // The list has to be in place before the creation hooks run, since the pool spawns from it at
    // that moment. Setting poolObjects after a plain AddComponent would be too late.
    PoolManager* MakePool(std::vector<PoolObject> objects) {
        return SceneObject::Create("pool")->AddConfigured<PoolManager>(
            [&](PoolManager& p) { p.poolObjects = std::move(objects); });
    }
};

TEST_F(PoolManagerTest, CreationSpawnsInactiveChildrenInListOrder) {
    PoolManager* pool = MakePool({{"fish", Named("Fish"), 2}, {"bag", Named("Bag"), 1}});
    ASSERT_EQ(pool->pooledObjects().size(), 3u);
    EXPECT_EQ(pool->pooledObjects()[0].ID, "fish");
    EXPECT_EQ(pool->pooledObjects()[2].ID, "bag");
    for (const auto& p : pool->pooledObjects()) {
        EXPECT_FALSE(p.sceneObject->activeSelf());
        EXPECT_EQ(p.sceneObject->transform().parent(), &pool->transform());
    }
}

TEST_F(PoolManagerTest, TakenObjectLeavesThePoolAndReturnsToTheEndAtTheOrigin) {
    PoolManager* pool = MakePool({{"fish", Named("Fish"), 1}, {"bag", Named("Bag"), 1}});
    SceneObject* holder = SceneObject::Create("holder");
    holder->transform().SetPosition({5, 0, 0});

    auto fish = pool->GetPooledObject("fish", &holder->transform(), true);
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->sceneObject->transform().parent(), &holder->transform());
    EXPECT_TRUE(fish->sceneObject->activeSelf());
    ASSERT_EQ(pool->pooledObjects().size(), 1u);
    EXPECT_EQ(pool->pooledObjects()[0].ID, "bag");

    // Moved off the origin so that the zero position after the return proves a reset.
    fish->sceneObject->transform().SetPosition({3, 4, 5});
    pool->ReturnToPool(*fish);
    ASSERT_EQ(pool->pooledObjects().size(), 2u);
    // Taking the fish moved the bag to index 0, so the returned fish lands at index 1 instead of
    // its old place.
    EXPECT_EQ(pool->pooledObjects()[1].sceneObject, fish->sceneObject);
    EXPECT_EQ(fish->sceneObject->transform().position(), Vec3::zero);
    EXPECT_EQ(fish->sceneObject->transform().parent(), &pool->transform());
    EXPECT_FALSE(fish->sceneObject->activeSelf());
}

TEST_F(PoolManagerTest, UnpooledIdSpawnsAFreshCopyOutsideThePool) {
    // A count of 0 registers the builder but spawns nothing, so the request has to build a copy.
    PoolManager* pool = MakePool({{"fish", Named("Fish"), 0}});
    auto fish = pool->GetPooledObject("fish", nullptr, true);
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->sceneObject->name(), "Fish");
    EXPECT_TRUE(fish->sceneObject->activeSelf());
    EXPECT_TRUE(pool->pooledObjects().empty());
}

TEST_F(PoolManagerTest, UnknownIdOrEmptyPoolYieldsNoObject) {
    // No builder is known for whale, while the random and indexed requests draw only from spawned
    // objects. With none spawned, index 0 is already past the end.
    PoolManager* pool = MakePool({{"fish", Named("Fish"), 0}});
    EXPECT_FALSE(pool->GetPooledObject("whale", nullptr, true));
    EXPECT_FALSE(pool->GetRandomPooledObject(nullptr, true));
    EXPECT_FALSE(pool->GetObjectFromPool(0, nullptr, true));
    EXPECT_FALSE(pool->GetObjectFromPool(-1, nullptr, true));
}

TEST_F(PoolManagerTest, RandomPickCanReturnEveryPooledObject) {
    std::set<std::string> picked;
    PoolManager* pool = MakePool({{"a", Named("A"), 1}, {"b", Named("B"), 1}, {"c", Named("C"), 1}});
    // Every pick goes back before the next one, so all three stay candidates. At equal odds a
    // given ID is missed 60 times with a chance of (2/3)^60, about 3 in 10^11.
    for (int i = 0; i < 60; ++i) {
        auto taken = pool->GetRandomPooledObject(nullptr, false);
        ASSERT_TRUE(taken);
        picked.insert(taken->ID);
        pool->ReturnToPool(*taken);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
}

}  // namespace
