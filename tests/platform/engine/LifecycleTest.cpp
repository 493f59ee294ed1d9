/*
 * Drives components through whole frames with Step and checks the order of their hooks, when
 * objects are created and destroyed, type queries, reparenting and persistence across scene loads.
 * Recorder components append lines to the fixture's log through the global g_log, and the tests
 * compare that log with exact lists, clearing it between phases. SetUp points g_log at the log
 * after the engine has started, and TearDown resets it only after the base fixture's teardown, so
 * hooks that run while the engine closes can still write.
 */
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Null outside a test, which makes Note drop its line. It is global because AddComponent is given
// no log to pass on to the component.
std::vector<std::string>* g_log = nullptr;

// Records every hook as "<name>.<hook>".
class Recorder : public Component {
public:
    // The create hook runs before AddConfigured returns, so a tag that should show on the create
    // line has to be set in its callback.
    std::string tag = "r";
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDestroy() override { Note("destroy"); }
    void OnAppQuit() override { Note("quit"); }
    void Note(const char* hook) {
        if (g_log) g_log->push_back(tag + "." + hook);
    }
};

// Adds a component from inside a frame hook, so a test can see which pass the newcomer joins.
class Spawner : public Component {
public:
    Recorder* spawned = nullptr;
    void OnFrame() override {
        // The null check limits this to one recorder; without it each frame would add another and
        // the expected logs would not hold.
        if (!spawned) spawned = sceneObject()->AddConfigured<Recorder>([](Recorder& r) { r.tag = "late"; });
    }
};

// Overrides with narrower access still run.
class HiddenHooks : public Component {
public:
    int frames = 0, afters = 0;

protected:
    // C++ checks access against the static type of the call, so a call made through Component
    // reaches this protected override.
    void OnFrame() override { ++frames; }
    void OnAfterFrame() override { ++afters; }
};

class Thrower : public Component {
public:
    int frames = 0;
    void OnFrame() override {
        // Counted before the throw, so the count shows that the hook is called again in the frame
        // after an exception.
        ++frames;
        throw std::runtime_error("boom");
    }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        EngineTest::TearDown();
        // GoogleTest builds a new fixture for each test, so a pointer left here would refer to a
        // destroyed log.
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAcrossCreateFramesDisableAndDestroy) {
    SceneObject* o = SceneObject::Create("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(log, (Lines{"r.create", "r.enable"}));  // inside the call
    Step();
    EXPECT_EQ(log, (Lines{"r.create", "r.enable", "r.first", "r.frame", "r.after"}));
    log.clear();
    // Activation changes run their hooks inside the call, so no Step is needed before the check.
    o->SetActive(false);
    EXPECT_EQ(log, (Lines{"r.disable"}));
    o->SetActive(true);
    // Enabling again gives neither a second create nor a second first-frame line.
    Step();
    Destroy(o);
    EXPECT_EQ(log, (Lines{"r.disable", "r.enable", "r.frame", "r.after"}));  // deferred
    log.clear();
    // The destroyed object still gets this whole frame; disable and destroy follow its after hook.
    Step();
    EXPECT_EQ(log, (Lines{"r.frame", "r.after", "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveIsCreatedAtFirstActivation) {
    SceneObject* o = SceneObject::CreateInactive("hidden");
    o->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    EXPECT_EQ(log, (Lines{"r.create", "r.enable"}));
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(log, (Lines{"r.create", "r.enable", "r.disable", "r.enable"}));  // created once
}

TEST_F(LifecycleTest, ChildOfInactiveParentWaitsForParent) {
    SceneObject* parent = SceneObject::CreateInactive("p");
    SceneObject* child = SceneObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>();
    // The child's own flag stays true while the hierarchy's answer is false, because an inactive
    // ancestor holds it back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (Lines{"r.create", "r.enable"}));
}

TEST_F(LifecycleTest, DisablingComponentStopsFramesButNotCreation) {
    SceneObject* o = SceneObject::Create("o");
    // The callback runs before the hooks, so enable is held back while create still runs.
    // Disabling after the call would leave an enable and a disable line in the log.
    auto* r = o->AddConfigured<Recorder>([](Recorder& c) { c.SetEnabled(false); });
    EXPECT_EQ(log, (Lines{"r.create"}));  // created with its object, enabled later
    // Adds no line: the first-frame hook also waits until the component is enabled.
    Step();
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Lines{"r.create", "r.enable", "r.first", "r.frame", "r.after"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringFrameJoinsNextPass) {
    SceneObject* o = SceneObject::Create("o");
    auto* spawner = o->AddComponent<Spawner>();
    // The spawner's frame hook creates the recorder here. Its create and enable run at once, but
    // it gets no first, frame or after hook in this frame.
    Step();
    EXPECT_EQ(log, (Lines{"late.create", "late.enable"}));
    ASSERT_NE(spawner->spawned, nullptr);
    log.clear();
    Step();
    EXPECT_EQ(log, (Lines{"late.first", "late.frame", "late.after"}));
}

TEST_F(LifecycleTest, ComponentsRunInCreationOrder) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    // Components are added to b, a and b in turn, so the order 1, 2, 3 can't come from walking the
    // objects, which would put 1 and 3 side by side.
    b->AddConfigured<Recorder>([](Recorder& r) { r.tag = "1"; });
    a->AddConfigured<Recorder>([](Recorder& r) { r.tag = "2"; });
    b->AddConfigured<Recorder>([](Recorder& r) { r.tag = "3"; });
    Step();
    // Drops the first frame, whose log also holds the first-frame lines.
    log.clear();
    Step();
    EXPECT_EQ(log, (Lines{"1.frame", "2.frame", "3.frame", "1.after", "2.after", "3.after"}));
}

TEST_F(LifecycleTest, ProtectedOverridesOfFrameHooksRun) {
    auto* h = SceneObject::Create("o")->AddComponent<HiddenHooks>();
    Steps(2);
    EXPECT_EQ(h->frames, 2);
    EXPECT_EQ(h->afters, 2);
}

TEST_F(LifecycleTest, DestroyedObjectReadsEmptyThroughEveryRef) {
    SceneObject* o = SceneObject::Create("o");
    // The recorder sits on a child, so its refs also show that destroying a parent takes its
    // children along.
    SceneObject* child = SceneObject::Create("child", &o->transform());
    Ref<SceneObject> objectRef(o);
    Ref<Recorder> componentRef(child->AddComponent<Recorder>());
    Ref<Component> baseRef = componentRef;
    Destroy(o);
    EXPECT_TRUE(objectRef && componentRef);  // until the end of the frame
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(componentRef == nullptr);
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateTearsDownAtOnce) {
    SceneObject* o = SceneObject::Create("o");
    Ref<Recorder> r(o->AddComponent<Recorder>());
    // Only the component goes, with disable and destroy run inside the call; its object stays
    // usable.
    DestroyImmediate(r.get());
    EXPECT_FALSE(r);
    EXPECT_EQ(log, (Lines{"r.create", "r.enable", "r.disable", "r.destroy"}));
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedWithObjectNameAndFrameGoesOn) {
    LogCapture capture;
    SceneObject* o = SceneObject::Create("Faulty");
    auto* t = o->AddComponent<Thrower>();
    // Added after the thrower and so run after it: its frame line shows that the exception did not
    // end the pass.
    auto* r = SceneObject::Create("after")->AddComponent<Recorder>();
    Steps(2);
    EXPECT_EQ(t->frames, 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Faulty: OnFrame threw: boom"));
    EXPECT_NE(std::find(log.begin(), log.end(), "r.frame"), log.end());
    (void)r;
}

TEST_F(LifecycleTest, AppQuitRunsOnAppQuitEverywhereAtEndOfFrame) {
    SceneObject::Create("o")->AddComponent<Recorder>();
    Application::Quit();
    // Quit is only a request at this point. The log already holds create and enable, so back() has
    // a line to read.
    EXPECT_TRUE(log.back() != "r.quit");
    // Frame is called directly for its return value, which is already false for the frame that
    // carries out the quit.
    EXPECT_FALSE(engine_->Frame(1.f / 60));
    EXPECT_EQ(log.back(), "r.quit");
    EXPECT_FALSE(engine_->Frame(1.f / 60));  // stopped
}

// The posted lambda captures nothing, so it can't refer to the component being destroyed; its
// result needs a place outside both.
bool g_lateWorkRan = false;

class PostsOnDestroy : public Component {
public:
    void OnDestroy() override { MainThread::Post([] { g_lateWorkRan = true; }); }
};

TEST_F(LifecycleTest, ShutdownDeliversFinishedWorkAndDropsWorkPostedDuringTeardown) {
    bool delivered = false;
    // Posted before the shutdown and not followed by a Step, so the restart itself has to run it.
    MainThread::Post([&] { delivered = true; });
    SceneObject::Create("o")->AddComponent<PostsOnDestroy>();
    g_lateWorkRan = false;
    RestartEngine();
    EXPECT_TRUE(delivered);
    // Gives the new engine a frame in which leftover work would show itself.
    Step();
    EXPECT_FALSE(g_lateWorkRan);  // never reaches the next engine
}

// ---- queries and hierarchy ----

struct IMarker {
    // Not derived from Component, so a query for it must match a component by the interface it
    // implements.
    virtual ~IMarker() = default;
};
class Marked : public Component, public IMarker {};

TEST_F(LifecycleTest, TypeQueriesFindInterfacesInChildrenParentsAndScenes) {
    SceneObject* root = SceneObject::Create("root");
    // Inactive, which makes leaf inactive in the hierarchy too. The queries below therefore miss
    // leaf's component unless they are passed true.
    SceneObject* mid = SceneObject::CreateInactive("mid", &root->transform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->transform());
    auto* m = leaf->AddComponent<Marked>();

    EXPECT_EQ(root->GetComponentInChildren<IMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<IMarker>(true), m);
    EXPECT_EQ(SceneObject::FindObjectOfType<IMarker>(), nullptr);
    EXPECT_EQ(SceneObject::FindObjectsOfType<IMarker>(true).size(), 1u);
    mid->SetActive(true);
    EXPECT_EQ(SceneObject::FindObjectOfType<IMarker>(), m);
    root->AddComponent<Marked>();
    // The search starts at the object itself, so leaf finds its own component and not root's; mid
    // has none and goes on up to root.
    EXPECT_EQ(leaf->GetComponentInParent<Marked>(), m);
    EXPECT_EQ(mid->GetComponentInParent<Marked>(), root->GetComponent<Marked>());
    EXPECT_EQ(SceneObject::Find("root/mid/leaf"), leaf);
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

TEST_F(LifecycleTest, ReparentingKeepsOrResetsWorldPose) {
    SceneObject* parent = SceneObject::Create("p");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalRotation(Math::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    SceneObject* a = SceneObject::Create("a");
    a->transform().SetPosition({1, 2, 3});
    // True keeps the world pose, so the local values are recomputed: under a parent scaled by 2
    // the local scale must become 0.5 for the world scale to stay 1.
    a->transform().SetParent(&parent->transform(), true);
    EXPECT_TRUE(Math::ApproxEqual(a->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Math::ApproxEqual(a->transform().lossyScale(), {1, 1, 1}));

    SceneObject* b = SceneObject::Create("b");
    b->transform().SetLocalPosition({1, 0, 0});
    // False keeps the local values, so the world pose moves: (1,0,0) is scaled to (2,0,0), turned
    // to (0,0,-2) and shifted by the parent's (10,0,0) to (10,0,-2).
    b->transform().SetParent(&parent->transform(), false);
    EXPECT_TRUE(Math::ApproxEqual(b->transform().localPosition(), {1, 0, 0}));
    // Rotated 90 degrees about y and scaled by 2: local +x lands on world -z.
    EXPECT_TRUE(Math::ApproxEqual(b->transform().position(), {10, 0, -2}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSingleSceneLoads) {
    SceneManager::RegisterScene("LifecycleNext", [](Scene&) { SceneObject::Create("fresh"); });
    SceneObject* keep = SceneObject::Create("keep");
    SceneObject::Create("gone");
    // Must come before the load, which replaces the current scene and takes "gone" with it.
    keep->MarkPersistent();
    SceneManager::LoadScene("LifecycleNext");
    Step();
    EXPECT_NE(SceneObject::Find("keep"), nullptr);
    EXPECT_EQ(SceneObject::Find("gone"), nullptr);
    EXPECT_NE(SceneObject::Find("fresh"), nullptr);
}

}  // namespace
