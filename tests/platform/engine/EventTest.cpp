/*
 * Pins down how events keep and call their handlers: duplicates, removal, changes made during a
 * call, and owners that are destroyed. Plain counters record which handlers ran. The last test
 * needs the engine fixture, because its handler lives on a component.
 */
#include "platform/engine/Event.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Listener {
    int calls = 0;
    void OnEvent(int) { ++calls; }
    // Adds 100 rather than 1, so the total alone tells which of the two functions ran.
    void Other(int) { calls += 100; }
};

TEST(EventTest, SameHandlerAddedTwiceRunsTwiceAndRemovingOnceLeavesOne) {
    Event<int> e;
    Listener l;
    e.Add(&l, &Listener::OnEvent);
    e.Add(&l, &Listener::OnEvent);
    e.Invoke(1);
    EXPECT_EQ(l.calls, 2);
    e.Remove(&l, &Listener::OnEvent);
    e.Invoke(1);
    EXPECT_EQ(l.calls, 3);
}

TEST(EventTest, HandlersAreIdentifiedByObjectAndFunction) {
    Event<int> e;
    Listener a, b;
    e.Add(&a, &Listener::OnEvent);
    e.Add(&b, &Listener::OnEvent);
    e.Add(&a, &Listener::Other);
    e.Remove(&a, &Listener::OnEvent);
    e.Invoke(0);
    EXPECT_EQ(a.calls, 100);
    EXPECT_EQ(b.calls, 1);
}

TEST(EventTest, RegisterNeverDoubleSubscribes) {
    Event<int> e;
    Listener l;
    e.Register(true, &l, &Listener::OnEvent);
    e.Register(true, &l, &Listener::OnEvent);
    e.Invoke(0);
    EXPECT_EQ(l.calls, 1);
    e.Register(false, &l, &Listener::OnEvent);
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, InvocationWalksSnapshotTakenAtStart) {
    Event<> e;
    int first = 0, second = 0, added = 0;
    // Only the addresses of these matter: each one is the identity under which a lambda is added
    // and removed.
    int keyA = 0, keyB = 0, keyC = 0;
    e.Add(&keyA, [&] {
        ++first;
        e.Remove(&keyB);                      // still runs this time
        e.Add(&keyC, [&] { ++added; });       // runs next time
    });
    e.Add(&keyB, [&] { ++second; });
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 0);
    // Handler B is gone by now, and the C added in the first call runs once. The C added during
    // this call waits for a third, so added is 1 and not 2.
    e.Invoke();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 1);
}

class Handler : public Component {
public:
    int calls = 0;
    void OnPing() { ++calls; }
};

class EventComponentTest : public testing_support::EngineTest {};

TEST_F(EventComponentTest, HandlerOfDestroyedComponentIsSkipped) {
    Event<> e;
    auto* h = SceneObject::Create("h")->AddComponent<Handler>();
    e.Add(h, &Handler::OnPing);
    // The handler is deliberately left subscribed, so the event itself has to notice that its
    // owner is gone.
    DestroyImmediate(h->sceneObject());
    e.Invoke();  // must not touch freed memory (ASan would say)
    SUCCEED();
}

}  // namespace
