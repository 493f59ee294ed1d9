/*
 * Checks the dispatcher that passes the frame's update and late update on to subscribed handlers.
 * It is created on first use, lives on a persistent object and is replaced if that object is
 * destroyed. The subscriptions outlast a single dispatcher object but not a run of the engine, so
 * the tests destroy the object in some cases and restart the engine in others, then count the
 * calls.
 */
#include "VantorelUtils/MonoMaster.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Vantorel::Utils::MonoMaster;

namespace {

class Counter : public Component {
public:
    int updates = 0;
    int lateUpdates = 0;
    void Tick() { ++updates; }
    void LateTick() { ++lateUpdates; }
};

class MonoMasterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("MonoMasterTest.Other", [](Scene&) { SceneObject::Create("other"); });
        EngineTest::SetUp();
    }
};

TEST_F(MonoMasterTest, FirstAccessCreatesOnePersistentDispatcherObject) {
    // Each of the three calls may have to create the dispatcher, and together they must still
    // leave only one.
    MonoMaster::onUpdate();
    MonoMaster::onLateUpdate();
    MonoMaster::EnsureInstance();
    ASSERT_EQ(SceneObject::FindObjectsOfType<MonoMaster>().size(), 1u);
    EXPECT_TRUE(SceneObject::FindObjectOfType<MonoMaster>()->sceneObject()->scene()->isPersistent());
    EXPECT_NE(SceneObject::Find("MonoMaster"), nullptr);

    SceneManager::LoadScene("MonoMasterTest.Other");
    Step();
    EXPECT_EQ(SceneObject::FindObjectsOfType<MonoMaster>().size(), 1u);
}

TEST_F(MonoMasterTest, SameHandlerAddedTwiceRunsTwiceAndRemovedOnceRunsOnce) {
    Counter* c = SceneObject::Create("c")->AddComponent<Counter>();
    c->SetEnabled(false);  // the dispatcher serves disabled components too
    MonoMaster::onUpdate().Add(c, &Counter::Tick);
    MonoMaster::onUpdate().Add(c, &Counter::Tick);
    MonoMaster::onLateUpdate().Add(c, &Counter::LateTick);
    Step();
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(c->lateUpdates, 1);
    // Takes away one of the two equal entries, so the next frame adds one call: 2 + 1 = 3.
    MonoMaster::onUpdate().Remove(c, &Counter::Tick);
    Step();
    EXPECT_EQ(c->updates, 3);
}

TEST_F(MonoMasterTest, QuitDestroysTheDispatcherAndDropsSubscriptions) {
    int calls = 0;
    MonoMaster::onUpdate().Add(&calls, [&calls] { ++calls; });
    Step();
    EXPECT_EQ(calls, 1);
    engine_->Quit();
    RestartEngine();
    // Brings a dispatcher back in the new run. Without it the count would stay at 1 even if the
    // subscription had survived.
    MonoMaster::EnsureInstance();
    Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(MonoMasterTest, DispatcherDestroyedDuringTheRunIsReplacedAndKeepsEverySubscription) {
    Counter* c = SceneObject::Create("c")->AddComponent<Counter>();
    MonoMaster::onUpdate().Add(c, &Counter::Tick);
    MonoMaster::onLateUpdate().Add(c, &Counter::LateTick);
    Step();
    // Once with the deferred destroy and once with the immediate one, as the replacement has to
    // work for both.
    for (bool immediate : {false, true}) {
        MonoMaster* dispatcher = SceneObject::FindObjectOfType<MonoMaster>();
        ASSERT_NE(dispatcher, nullptr);
        if (immediate) DestroyImmediate(dispatcher->sceneObject());
        else Destroy(dispatcher->sceneObject());
        Steps(2);
        EXPECT_EQ(SceneObject::FindObjectsOfType<MonoMaster>().size(), 1u);
    }
    // The first step and two rounds of two make five frames. Asking for four allows one to be lost
    // while the dispatcher is replaced, but then for both kinds of update alike.
    EXPECT_GE(c->updates, 4);
    EXPECT_EQ(c->lateUpdates, c->updates);
    int before = c->updates;
    Step();
    EXPECT_EQ(c->updates, before + 1);
}

// The same expectation as after a quit, here with only the restart to end the run.
TEST_F(MonoMasterTest, EndOfTheRunWithoutQuitDropsSubscriptions) {
    int calls = 0;
    MonoMaster::onUpdate().Add(&calls, [&calls] { ++calls; });
    Step();
    RestartEngine();
    MonoMaster::EnsureInstance();
    Step();
    EXPECT_EQ(calls, 1);
}

}  // namespace
