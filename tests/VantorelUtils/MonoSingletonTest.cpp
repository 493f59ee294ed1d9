/*
 * Checks how a component type resolves to one shared instance. Director uses MonoSingleton: its
 * slot is filled when a component is added, and an empty slot makes Instance search the scene
 * first and create an object as a last resort. Finder uses Singleton, which returns null where the
 * other would create. Several tests begin by expecting no instance, so they depend on the fixture
 * leaving none registered from the test before.
 */
#include "VantorelUtils/MonoSingleton.h"
#include "VantorelUtils/Singleton.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Vantorel::Utils::MonoSingleton;
using Vantorel::Utils::Singleton;

namespace {

class Director : public MonoSingleton<Director> {};
class Finder : public Singleton<Finder> {};

class MonoSingletonTest : public testing_support::EngineTest {};

TEST_F(MonoSingletonTest, SecondInstanceDestroysItsOwnObjectAndFirstStaysRegistered) {
    Director* first = SceneObject::Create("first")->AddComponent<Director>();
    SceneObject* second = SceneObject::Create("second");
    second->AddComponent<Director>();
    // The duplicate is looked up only after a full frame, so removal of its object may be deferred
    // until then.
    Step();
    EXPECT_EQ(SceneObject::Find("second"), nullptr);
    EXPECT_NE(SceneObject::Find("first"), nullptr);
    EXPECT_EQ(Director::Instance(), first);
}

TEST_F(MonoSingletonTest, InstanceCreatesOneObjectNamedAfterTheClassWithAWarning) {
    LogCapture capture;
    Director* made = Director::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), "Director");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "No instance of Director, a temporary one is created."));
    EXPECT_EQ(Director::Instance(), made);
    // The frame lets the created object run its hooks. One object and one warning afterwards show
    // that its own registration caused no second creation.
    Step();
    EXPECT_EQ(SceneObject::FindObjectsOfType<Director>().size(), 1u);
    EXPECT_EQ(capture.Count("No instance of Director"), 1);
}

TEST_F(MonoSingletonTest, InstanceFindsAnUnregisteredObjectBeforeCreating) {
    // Built inside a builder, so its hooks have not registered it yet when Instance runs.
    Director* inScene = nullptr;
    Resources::Instantiate([&] {
        SceneObject* o = SceneObject::Create("placed");
        inScene = o->AddComponent<Director>();
        // Inside a builder, adding the component does not fill the slot, although the same call
        // outside one does so at once.
        EXPECT_FALSE(Director::IsAvailable());
        return o;
    });
    EXPECT_EQ(Director::Instance(), inScene);
}

TEST_F(MonoSingletonTest, IsAvailableNeverCreatesAnInstance) {
    EXPECT_FALSE(Director::IsAvailable());
    EXPECT_FALSE(Director::IsAvailable());
    // Searching the scene as well as asking the slot rules out an object that was created but
    // never registered.
    EXPECT_EQ(SceneObject::FindObjectOfType<Director>(), nullptr);
    SceneObject::Create("d")->AddComponent<Director>();
    EXPECT_TRUE(Director::IsAvailable());
}

TEST_F(MonoSingletonTest, DestroyedInstanceCountsAsNoneAndIsReplaced) {
    Director* first = SceneObject::Create("first")->AddComponent<Director>();
    Destroy(first->sceneObject());
    Step();
    EXPECT_FALSE(Director::IsAvailable());
    Director* second = SceneObject::Create("second")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), second);
}

TEST_F(MonoSingletonTest, SlotIsEmptyAfterTheAppQuits) {
    SceneObject::Create("d")->AddComponent<Director>();
    ASSERT_TRUE(Director::IsAvailable());
    engine_->Quit();
    EXPECT_FALSE(Director::IsAvailable());
}

TEST_F(MonoSingletonTest, SingletonLooksUpButNeverCreates) {
    EXPECT_EQ(Finder::Instance(), nullptr);
    EXPECT_EQ(SceneObject::FindObjectOfType<Finder>(), nullptr);
    Finder* placed = SceneObject::Create("f")->AddComponent<Finder>();
    EXPECT_EQ(Finder::Instance(), placed);
}

}  // namespace
