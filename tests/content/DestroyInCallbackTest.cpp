// Every kind of callback the engine and the layers on it make may destroy the object or the
// component it runs on, deferred or at once; the caller further up the stack must neither touch
// freed memory (the sanitisers watch) nor keep calling into what is gone.
#include "VantorelEventSystem/PointerEventHandlers.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "app/tween/ValueTweeners.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorControllerBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/PointerInputModule.h"
#include "platform/engine/MainThread.h"
#include "platform/tween.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <ostream>
#include <string>

using namespace engine;

namespace {

// Deferred goes through Destroy, which leaves the target in place while the callback finishes;
// Immediate goes through DestroyImmediate, so the callback returns into something already
// destroyed.
enum class Form { Deferred, Immediate };
enum class Target { Object, Component };
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// enums; failure messages then show a word instead of the bytes of the value.
void PrintTo(Form f, std::ostream* os) { *os << (f == Form::Immediate ? "immediate" : "deferred"); }
void PrintTo(Target t, std::ostream* os) { *os << (t == Target::Object ? "object" : "component"); }

// Destroys `c`, or its object, by the form under test.
using Die = std::function<void(Component* c)>;

// One value for each lifecycle method that HookVictim overrides; a new value needs both an
// override that passes it to At and, in HookCase, whatever makes the engine raise it.
enum class Hook { Create, Enable, FirstFrame, Frame, AfterFrame, PhysicsStep, Disable, Destroy, TriggerEnter };

// Destroys itself from the hook it is told.
class HookVictim : public Component {
public:
    Hook hook = Hook::Frame;
    Die die;
    void OnCreate() override { At(Hook::Create); }
    void OnEnable() override { At(Hook::Enable); }
    void OnFirstFrame() override { At(Hook::FirstFrame); }
    void OnFrame() override { At(Hook::Frame); }
    void OnAfterFrame() override { At(Hook::AfterFrame); }
    void OnPhysicsStep() override { At(Hook::PhysicsStep); }
    void OnDisable() override { At(Hook::Disable); }
    void OnDestroy() override { At(Hook::Destroy); }
    void OnTriggerEnter(Collider*) override { At(Hook::TriggerEnter); }

private:
    void At(Hook h) {
        // The exchange empties the member and keeps the callable in a temporary that lives until
        // the call returns, so the running function does not depend on a member of the component
        // it destroys. It also makes the victim act once: if the destruction raises the same hook
        // again, as may happen from OnDisable, die is empty and nothing recurses. No member may be
        // touched after the call.
        if (h == hook && die) std::exchange(die, nullptr)(this);
    }
};

// Runs the routine it is given as soon as it exists.
class RoutineVictim : public Component {
public:
    // Has to be set before OnCreate, which calls it unchecked; an empty std::function would throw.
    std::function<Routine(RoutineVictim*)> routine;
    Die die;
    void OnCreate() override { StartRoutine(routine(this)); }
};

// Nothing is awaited before the destruction, so it happens in the routine's first step. The
// co_return is what makes this function a coroutine at all.
Routine DieAtOnce(RoutineVictim* v) {
    v->die(v);
    co_return;
}
// The await after the destruction hands the scheduler a suspended routine whose owner is destroyed
// or about to be, and that must not be resumed into dead state.
Routine DieAfterAFrame(RoutineVictim* v) {
    co_await NextFrame{};
    v->die(v);
    co_await NextFrame{};
}
// At 60 steps a second, 0.05 s takes about three frames, so the row for this routine asks for 8
// frames to leave room beyond the default 4.
Routine DieAfterSeconds(RoutineVictim* v) {
    co_await Seconds{0.05f};
    v->die(v);
}
// Destroys at the very end of a frame and then waits for another end of frame, so the list of
// routines being served at that point changes while it is being worked through.
Routine DieAtEndOfFrame(RoutineVictim* v) {
    co_await EndOfFrame{};
    v->die(v);
    co_await EndOfFrame{};
}
// Resumed from the physics step, so the destruction happens inside the simulation's part of the
// frame instead of the frame update.
Routine DieInPhysicsStep(RoutineVictim* v) {
    co_await PhysicsStep{};
    v->die(v);
}
// The destruction comes from the inner routine while this one is suspended on it. Both still have
// an await to go, so the whole chain has to be dropped, not just the routine that was running.
Routine DieInChild(RoutineVictim* v) {
    co_await DieAfterAFrame(v);
    co_await NextFrame{};
}
// Starts a child after its owner was destroyed. RoutineVictim does not empty die when it is used,
// so a child resumed after its first await would call it a second time and the test would count 2
// calls instead of 1.
Routine DieThenStartChild(RoutineVictim* v) {
    co_await NextFrame{};
    v->die(v);
    co_await DieAfterAFrame(v);
}

// A pointer handler that destroys itself on the event it is told.
class PointerVictim : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    // Names both the event to act on and, through the field, the one chosen for this victim; the
    // other events reach At and are ignored.
    enum class On { Enter, Exit, Down, Up, Click } on = On::Down;
    Die die;
    void OnPointerEnter(PointerEventData&) override { At(On::Enter); }
    void OnPointerExit(PointerEventData&) override { At(On::Exit); }
    void OnPointerDown(PointerEventData&) override { At(On::Down); }
    void OnPointerUp(PointerEventData&) override { At(On::Up); }
    void OnPointerClick(PointerEventData&) override { At(On::Click); }

private:
    void At(On e) {
        // Same pattern as in HookVictim: the callable is moved out before it runs, and nothing in
        // the component is used afterwards.
        if (e == on && die) std::exchange(die, nullptr)(this);
    }
};

// The parameter is an index into kCases, the form of destruction and its target. The index is used
// in place of the Case itself, so the parameter stays a plain value that is cheap to copy and
// print.
class DestroyInCallbackTest : public testing_support::EngineTest,
                              public ::testing::WithParamInterface<std::tuple<int, Form, Target>> {
public:
    // Public because the arrange functions in kCases are not members of the fixture, yet the input
    // module rows have to script the mouse.
    ScriptedInput& script() { return script_; }

protected:
    void TearDown() override {
        // The key matches the owner that the CameraPreRender row passes to Add; the other rows
        // register nothing here under this key.
        Camera::onPreRender().Remove(this);  // a static event: its handler must not outlive the test
        EngineTest::TearDown();
    }
};

// One way of being called back. The Ref returned by arrange must be empty once the frames have
// run, and it has to refer to the very component that is given to die.
struct Case {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Builds the arrangement; `die` is what its callback calls.
    std::function<Ref<Object>(DestroyInCallbackTest& t, const Die& die)> arrange;
    // Steps to run after arranging. It must be long enough for the callback to come and for the
    // caller to carry on afterwards; the bystander is expected to count exactly this many frames.
    int frames = 4;
};

Ref<Object> HookCase(Hook hook, const Die& die) {
    SceneObject* o = SceneObject::Create("victim");
    Ref<Object> victim;
    // OnCreate and OnEnable can run inside AddConfigured, so the hook, die and the Ref are all set
    // in the lambda. With Hook::Create and an immediate destruction of the object, o is already
    // destroyed when this call returns; the lines below touch it for other hooks only.
    o->AddConfigured<HookVictim>([&](HookVictim& v) {
        v.hook = hook;
        v.die = die;
        victim = &v;
    });
    // Raises OnDisable from a plain call, so the victim is destroyed while SetActive is still at
    // work on the object.
    if (hook == Hook::Disable) o->SetActive(false);
    // OnDestroy runs when the object is already being destroyed, so die asks for a second
    // destruction of something on its way out.
    if (hook == Hook::Destroy) Destroy(o);
    if (hook == Hook::TriggerEnter) {
        // The box and the mover's sphere are both left where they were created, so they overlap
        // from the start, and the mover's Rigidbody makes physics report the contact once the
        // frames run.
        o->AddConfigured<BoxCollider>([](BoxCollider& c) { c.isTrigger = true; });
        SceneObject* mover = SceneObject::Create("mover");
        mover->AddComponent<SphereCollider>();
        mover->AddComponent<Rigidbody>();
    }
    return victim;
}

Ref<Object> RoutineCase(std::function<Routine(RoutineVictim*)> routine, const Die& die) {
    Ref<Object> victim;
    // OnCreate starts the routine during AddConfigured, and DieAtOnce may have destroyed the
    // component before it returns, so the Ref is taken inside the lambda and not from the return
    // value.
    SceneObject::Create("victim")->AddConfigured<RoutineVictim>([&](RoutineVictim& v) {
        v.routine = routine;
        v.die = die;
        victim = &v;
    });
    return victim;
}

// A world canvas straight ahead of the touchable system's pointer, with the victim on it.
Ref<Object> TouchableCase(PointerVictim::On on, const Die& die) {
    auto* system = SceneObject::Create("EventSystem")->AddComponent<Vantorel::Events::TouchableEventSystem>();
    // A pointer with a fixed ray and a script of three frames: press on the first, release on the
    // second, gone on the third. That one sequence provides enter, down, up, click and exit, and
    // each row picks the event at which the victim dies.
    struct Ahead : Vantorel::Events::Pointer {
        Ahead() : Pointer(std::make_unique<PointerEventData>()) {}
        Vantorel::Events::Ray GetRay(int) override { return Vantorel::Events::Ray(Vec3::zero, Vec3::forward); }
        int frames = 0;
        void OnProcess() override {
            ++frames;
            // The base runs first, so whatever it leaves in pressed and released is replaced by
            // the scripted values below.
            Pointer::OnProcess();
            pressed = frames == 1;
            released = frames == 2;
            if (frames == 3) enabled = false;  // the pointer leaves
        }
    };
    system->pointers.push_back(std::make_shared<Ahead>());
    SceneObject* canvasObject = SceneObject::Create("Panel");
    canvasObject->SetLayer(Layers::kUI);
    canvasObject->AddConfigured<Canvas>([](Canvas& c) { c.renderMode = CanvasRenderMode::WorldSpace; });
    canvasObject->AddComponent<GraphicRaycaster>();
    canvasObject->transform().SetPosition({0, 0, 3});
    canvasObject->transform().SetLocalScale(Vector3(0.01f));
    SceneObject* o = SceneObject::Create("victim", &canvasObject->transform());
    o->SetLayer(Layers::kUI);
    o->AddComponent<Image>();
    // 100 units at the canvas's scale of 0.01 make a square 1 unit wide, 3 units ahead of the
    // pointer's origin, so the ray along forward meets it well away from its edges.
    o->GetComponent<InterfaceRect>()->SetSizeDelta({100, 100});
    auto* v = o->AddComponent<PointerVictim>();
    // Setting the fields after AddComponent is early enough here, because pointer events come only
    // when the frames run.
    v->on = on;
    v->die = die;
    return v;
}

// An overlay image under the screen centre, pressed and released by the scripted mouse through
// the plain input module.
Ref<Object> InputModuleCase(PointerVictim::On on, const Die& die, ScriptedInput& script) {
    SceneObject* systemObject = SceneObject::Create("EventSystem");
    systemObject->AddComponent<EventSystem>();
    systemObject->AddComponent<PointerInputModule>();
    SceneObject* canvasObject = SceneObject::Create("Overlay");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    SceneObject* o = SceneObject::Create("victim", &canvasObject->transform());
    o->AddComponent<Image>();
    o->GetComponent<InterfaceRect>()->SetSizeDelta({100, 100});
    auto* v = o->AddComponent<PointerVictim>();
    v->on = on;
    v->die = die;
    Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    // Enter, down, up and click, then exit, on frames 1 to 4. The numbers are absolute where other
    // tests use frame() + 1, so the arrangement has to be made before the first step. The exit
    // falls on frame 4, the last of the default frames, which is why its row asks for 6.
    script.Pointer(1, centre, ScriptedInput::Entry::Action::Move);
    script.Pointer(2, centre, ScriptedInput::Entry::Action::Down);
    script.Pointer(3, centre, ScriptedInput::Entry::Action::Up);
    // The corner lies outside the image: on a 1280 by 720 screen, 100 by 100 at the centre covers
    // 590 to 690 across and 310 to 410 up.
    script.Pointer(4, {0, 0}, ScriptedInput::Entry::Action::Move);
    return v;
}

// A component whose only part is to carry a handler, so that destroying it or its object is
// what the dispatcher must survive.
class Subscriber : public Component {
public:
    Die die;
    void Call() {
        // The callable leaves the member first, so a source that calls again finds it empty and
        // the destruction is not repeated.
        if (die) std::exchange(die, nullptr)(this);
    }
};

Ref<Object> SubscriberCase(const std::function<void(Subscriber*)>& subscribe, const Die& die) {
    auto* s = SceneObject::Create("victim")->AddComponent<Subscriber>();
    // Set before subscribing, so the handler finds it however soon the first call comes.
    s->die = die;
    subscribe(s);
    return s;
}

// A cube in view whose renderer notification destroys the renderer.
Ref<Object> RenderCase(Event<Camera*>& (Renderer::*notification)(), const Die& die) {
    SceneObject::Create("camera")->AddComponent<Camera>()->transform().SetPosition({0, 0, -5});
    auto* renderer = PrimitiveMesh::CreateObject(PrimitiveType::Cube, "victim")->GetComponent<MeshRenderer>();
    auto* s = renderer->sceneObject()->AddComponent<Subscriber>();
    // The Subscriber only carries the handler; die is given the renderer, so the component form
    // destroys the renderer in the middle of its own notification while the Subscriber lives on.
    s->die = [die, renderer](Component*) { die(renderer); };
    (renderer->*notification)().Add(s, [s](Camera*) { s->Call(); });
    return renderer;
}

// Used in two ways: as the source of the EventHandler row, and as the bystander whose event counts
// the frames that still reach other components.
class Emitter : public Component {
public:
    Event<> event;
    void OnFrame() override { event.Invoke(); }
};

// The test's index parameter points into this table and the range is taken from its size, so a new
// row gives four more tests without further changes. Rows that need more than the default frames
// say so last.
const Case kCases[] = {
    {"OnCreate", [](auto&, const Die& d) { return HookCase(Hook::Create, d); }},
    {"OnEnable", [](auto&, const Die& d) { return HookCase(Hook::Enable, d); }},
    {"OnFirstFrame", [](auto&, const Die& d) { return HookCase(Hook::FirstFrame, d); }},
    {"OnFrame", [](auto&, const Die& d) { return HookCase(Hook::Frame, d); }},
    {"OnAfterFrame", [](auto&, const Die& d) { return HookCase(Hook::AfterFrame, d); }},
    {"OnPhysicsStep", [](auto&, const Die& d) { return HookCase(Hook::PhysicsStep, d); }},
    {"OnDisable", [](auto&, const Die& d) { return HookCase(Hook::Disable, d); }},
    {"OnDestroy", [](auto&, const Die& d) { return HookCase(Hook::Destroy, d); }},
    {"OnTriggerEnter", [](auto&, const Die& d) { return HookCase(Hook::TriggerEnter, d); }},
    {"RoutineFirstStep", [](auto&, const Die& d) { return RoutineCase(DieAtOnce, d); }},
    {"RoutineAfterNextFrame", [](auto&, const Die& d) { return RoutineCase(DieAfterAFrame, d); }},
    {"RoutineAfterSeconds", [](auto&, const Die& d) { return RoutineCase(DieAfterSeconds, d); }, 8},
    {"RoutineAtEndOfFrame", [](auto&, const Die& d) { return RoutineCase(DieAtEndOfFrame, d); }},
    {"RoutineInPhysicsStep", [](auto&, const Die& d) { return RoutineCase(DieInPhysicsStep, d); }},
    {"RoutineInChildRoutine", [](auto&, const Die& d) { return RoutineCase(DieInChild, d); }},
    {"RoutineThenAwaitsAChild", [](auto&, const Die& d) { return RoutineCase(DieThenStartChild, d); }},
    {"EventHandler",
     [](auto&, const Die& d) {
         // The emitter sits on an object of its own, so the event survives while its Invoke is
         // running and the handler's owner disappears.
         auto* emitter = SceneObject::Create("emitter")->AddComponent<Emitter>();
         return SubscriberCase([emitter](Subscriber* s) { emitter->event.Add(s, &Subscriber::Call); }, d);
     }},
    {"BackgroundDelivery",
     [](auto&, const Die& d) {
         // Post takes no owner, so the delivered function holds a Ref and checks it itself.
         return SubscriberCase(
             [](Subscriber* s) { MainThread::Post([r = Ref<Subscriber>(s)] { if (r) r->Call(); }); }, d);
     }},
    {"OperationCompletion",
     [](auto&, const Die& d) {
         SceneManager::RegisterScene("DestroyInCallbackEmpty", [](Scene&) {});
         return SubscriberCase(
             [](Subscriber* s) {
                 // Loaded additively, so the scene holding the victim and the bystander stays. The
                 // handler is tied to its owner and guarded by a Ref as well.
                 SceneManager::LoadSceneAsync("DestroyInCallbackEmpty", LoadSceneMode::Additive)
                     .OnCompleted(s, [r = Ref<Subscriber>(s)] { if (r) r->Call(); });
             },
             d);
     }},
    {"TweenStep",
     [](auto&, const Die& d) {
         return SubscriberCase(
             [](Subscriber* s) { Engine::Current().onTweenStep().Add(s, &Subscriber::Call); }, d);
     }},
    {"DelayedCall",
     [](auto&, const Die& d) {
         return SubscriberCase(
             [](Subscriber* s) {
                 // 0.02 s is longer than one frame at 60 steps a second (about 0.017 s), so the
                 // call comes from the tween update of a later frame, within the default four.
                 tween::Tweens::Shared().DelayedCall(0.02f, [r = Ref<Subscriber>(s)] { if (r) r->Call(); });
             },
             d);
     }},
    {"BeforeRender", [](auto&, const Die& d) { return RenderCase(&Renderer::onBeforeRender, d); }},
    {"AfterRender", [](auto&, const Die& d) { return RenderCase(&Renderer::onAfterRender, d); }},
    {"CameraPreRender",
     [](auto& t, const Die& d) {
         auto* camera = SceneObject::Create("victim")->AddComponent<Camera>();
         PrimitiveMesh::CreateObject(PrimitiveType::Cube, "cube");  // something to render
         // The event is static and shared by all cameras, so the handler picks out its own. Its
         // owner is the fixture, which means that destroying the camera does not remove it; the
         // Ref keeps it from acting on a camera that is gone.
         Camera::onPreRender().Add(&t, [d, r = Ref<Camera>(camera)](Camera* c) {
             if (r && c == r.get()) d(r.get());
         });
         return Ref<Object>(camera);
     }},
    {"AnimationEvent",
     [](auto&, const Die& d) {
         AnimatorControllerBuilder b;
         b.State("Idle", 0.1f, /*loop=*/true).Event(0.02f, "Die");
         auto* animator = SceneObject::Create("victim")->AddComponent<Animator>();
         animator->SetController(b.Build());
         Ref<Animator> r(animator);
         animator->BindEvent("Die", [d, r](const AnimationEvent&) { if (r) d(r.get()); });
         // Bound after the handler that destroys. In the immediate form r is empty by then, so if
         // the dispatcher still goes on to this one, the expectation fails.
         animator->BindEvent("Die", [r](const AnimationEvent&) { EXPECT_TRUE(r) << "a handler ran after"; });
         return Ref<Object>(animator);
     }},
    {"TweenerFinished",
     [](auto&, const Die& d) {
         Ref<Object> victim;
         // Configured before it awakes because playOnAwake starts it by itself. The Loop style
         // matters: after raising onTweenFinished the tweener would go on to its next round, which
         // is just where it could use its own destroyed state.
         SceneObject::Create("victim")->AddConfigured<app::FloatTweener>([&](app::FloatTweener& t) {
             t.duration = 0.05f;
             t.tweenStyle = app::TweenStyle::Loop;
             t.playOnAwake = true;
             victim = &t;
             t.onTweenFinished.Add(&t, [d, r = Ref<app::FloatTweener>(&t)] { if (r) d(r.get()); });
         });
         return victim;
     }, 8},
    {"TouchableEnter", [](auto&, const Die& d) { return TouchableCase(PointerVictim::On::Enter, d); }},
    {"TouchableDown", [](auto&, const Die& d) { return TouchableCase(PointerVictim::On::Down, d); }},
    {"TouchableUp", [](auto&, const Die& d) { return TouchableCase(PointerVictim::On::Up, d); }},
    {"TouchableClick", [](auto&, const Die& d) { return TouchableCase(PointerVictim::On::Click, d); }},
    {"TouchableExit", [](auto&, const Die& d) { return TouchableCase(PointerVictim::On::Exit, d); }, 6},
    {"InputModuleEnter",
     [](auto& t, const Die& d) { return InputModuleCase(PointerVictim::On::Enter, d, t.script()); }},
    {"InputModuleDown",
     [](auto& t, const Die& d) { return InputModuleCase(PointerVictim::On::Down, d, t.script()); }},
    {"InputModuleUp",
     [](auto& t, const Die& d) { return InputModuleCase(PointerVictim::On::Up, d, t.script()); }},
    {"InputModuleClick",
     [](auto& t, const Die& d) { return InputModuleCase(PointerVictim::On::Click, d, t.script()); }},
    {"InputModuleExit",
     [](auto& t, const Die& d) { return InputModuleCase(PointerVictim::On::Exit, d, t.script()); }, 6},
};

TEST_P(DestroyInCallbackTest, CallbackDestroysItsOwnObjectOrComponentAndTheFrameGoesOnClean) {
    const auto& [index, form, target] = GetParam();
    const Case& c = kCases[index];
    int calls = 0;
    // Captures calls by reference; both live in the test body and so outlast the frames in which
    // the callbacks run.
    Die die = [&calls, form = form, target = target](Component* comp) {
        ++calls;
        Object* what = target == Target::Object ? static_cast<Object*>(comp->sceneObject()) : comp;
        if (form == Form::Immediate) {
            DestroyImmediate(what);
            EXPECT_FALSE(what->IsAlive()) << "an immediate destruction empties every Ref at once";
        } else {
            Destroy(what);
        }
    };
    // Opened before arranging, since some rows destroy their victim during the arrangement.
    LogCapture log;
    Ref<Object> victim = c.arrange(*this, die);
    // Created after the victim, so a pass over the components that stopped short at the destroyed
    // one would cost the bystander a frame and show in its count.
    auto* bystander = SceneObject::Create("bystander")->AddComponent<Emitter>();
    Ref<Emitter> bystanderRef(bystander);
    int bystanderFrames = 0;
    bystander->event.Add(&bystanderFrames, [&bystanderFrames] { ++bystanderFrames; });
    Steps(c.frames);
    // Zero would mean that the callback never came, and two that the caller ran it again with die
    // still in place.
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_FALSE(victim) << c.name;
    EXPECT_TRUE(bystanderRef);
    EXPECT_EQ(bystanderFrames, c.frames) << "the other components' frames went on";
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Each row runs in all four combinations of form and target.
INSTANTIATE_TEST_SUITE_P(
    EveryCallback, DestroyInCallbackTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kCases))),
                       ::testing::Values(Form::Deferred, Form::Immediate),
                       ::testing::Values(Target::Object, Target::Component)),
    [](const ::testing::TestParamInfo<DestroyInCallbackTest::ParamType>& info) {
        // The parameters (0, Immediate, Object) give OnCreate_Immediate_Object, so a single
        // combination can be picked with a test filter.
        return std::string(kCases[std::get<0>(info.param)].name) +
               (std::get<1>(info.param) == Form::Immediate ? "_Immediate" : "_Deferred") +
               (std::get<2>(info.param) == Target::Object ? "_Object" : "_Component");
    });

}  // namespace
