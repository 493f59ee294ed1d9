/*
 * Runs the frame loop and drives components from creation to release. Engine owns the State that
 * the Lifecycle functions and running lists reach through g_current, so one engine at a time may
 * exist. Refresh compares what a component should be with the hooks it has had, and queues it for
 * its first frame or adds it to the running lists that Frame walks. Destruction has two stages:
 * TearDown runs the last hooks and detaches the object, and FreeReleased frees the memory later.
 * Hooks can change almost anything, so loops work on moved or copied lists of weak references and
 * check for life again after a call.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/EngineState.h"
#include "platform/engine/MainThread.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
Engine* g_current = nullptr;

Engine::State& S() { return g_current->state(); }

// An empty variable counts as unset. With product "Demo", no XDG_DATA_HOME and HOME "/home/me",
// the result is "/home/me/.local/share/Demo".
std::string DefaultDataFolder(const std::string& product) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + product;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + product;
    return "/tmp/" + product;
}

std::string DefaultContentFolder() {
    if (const char* env = std::getenv("TW_CONTENT_DIR"); env && *env) return env;
    return TW_CONTENT_DIR;
}

std::string DefaultGeneratedFolder() {
    if (const char* env = std::getenv("TW_GENERATED_DIR"); env && *env) return env;
    return TW_GENERATED_DIR;
}

// Calls one hook on every component of a list; `call` is a lambda so the call stays direct.
template <typename F>
void Pass(RunningList& list, F call, const char* name) {
    // Components added during the pass wait for the next Prepare, and removed ones leave null
    // slots, so the indices stay valid while hooks run.
    list.Prepare();
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list.at(i)) GuardedCall(c, name, [&] { call(c); });
}

}  // namespace

// Runs before physics and OnFrame, so a component gets its first OnFrame in the same frame as
// OnFirstFrame. Components enabled by these hooks land in the fresh pending list and wait for the
// next frame.
void Lifecycle::RunFirstFrames() {
    auto& s = S();
    auto pending = std::move(s.firstFramePending);
    s.firstFramePending.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        // Enabling, disabling and enabling again queues a component twice; started_ drops the
        // second entry. One that is disabled now is skipped, and Refresh queues it again when it
        // is enabled.
        if (!c || c->started_ || !c->enableHook_) continue;
        c->started_ = true;
        Lifecycle::Call(c, &Component::OnFirstFrame, "OnFirstFrame");
        // OnFirstFrame may have destroyed or disabled the component, so both are checked before it
        // joins the lists.
        if (c->IsAlive() && c->enableHook_) s.running.Add(c);
    }
}

namespace {
void CompleteOperations() {
    auto& s = S();
    std::uint64_t frame = s.clock.frameCount;
    for (std::size_t i = 0; i < s.operations.size();) {
        // A copy keeps the operation alive after its entry is erased. Erasing comes before the
        // work runs because the work may start operations and reallocate the vector.
        auto op = s.operations[i];
        // An operation with earliestFrame 11 stays queued through frame 10.
        if (op->earliestFrame > frame) {
            ++i;
            continue;
        }
        s.operations.erase(s.operations.begin() + static_cast<std::ptrdiff_t>(i));
        if (op->work) Log::Guarded(op->work, [] { return "A background operation"; });
        // Set after the work and before the callbacks, so a callback sees the operation as done,
        // and one registered from then on runs at once.
        op->done = true;
        op->progress = 1.f;
        op->completed.InvokeGuarded("A background operation's completion");
        op->completed.Clear();
    }
}

void ProcessDestroyQueue() {
    auto& s = S();
    // Tearing down may queue more; those go at the end of this same step.
    while (!s.destroyQueue.empty()) {
        // The queue is moved out because hooks run by TearDown may append to it during the walk.
        // An object already freed through an earlier entry shows up as a null reference.
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& ref : queue) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o)) Lifecycle::TearDown(so);
            else if (auto* c = dynamic_cast<Component*>(o)) Lifecycle::TearDown(c);
        }
    }
}
}  // namespace

// ---- RunningList ----

void RunningList::Add(Component* c) {
    // Already listed or already waiting means nothing to do, so a component is never called twice
    // in one pass.
    if (c->runningIndex_[hook_] >= 0 || c->queuedToRun_[hook_]) return;
    c->queuedToRun_[hook_] = true;
    waiting_.push_back(c);
}

void RunningList::Remove(Component* c) {
    if (c->queuedToRun_[hook_]) {
        std::erase(waiting_, c);
        c->queuedToRun_[hook_] = false;
    }
    if (c->runningIndex_[hook_] >= 0) {
        // The slot is nulled, not erased, since a Pass may be walking the list by index.
        items_[static_cast<std::size_t>(c->runningIndex_[hook_])] = nullptr;
        c->runningIndex_[hook_] = -1;
        holes_ = true;
    }
}

void RunningList::Prepare() {
    if (!holes_ && waiting_.empty()) return;
    // Holes must go before the merge, because the comparison dereferences each entry.
    if (holes_) std::erase(items_, nullptr);
    if (!waiting_.empty()) {
        auto bySequence = [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; };
        // Sorting the newcomers and merging them keeps creation order without sorting the whole
        // list. Sequences 1, 3, 5 with 4 and 2 waiting become 1, 2, 3, 4, 5.
        std::sort(waiting_.begin(), waiting_.end(), bySequence);
        std::size_t middle = items_.size();
        items_.insert(items_.end(), waiting_.begin(), waiting_.end());
        std::inplace_merge(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(middle), items_.end(),
                           bySequence);
        for (Component* c : waiting_) c->queuedToRun_[hook_] = false;
        waiting_.clear();
    }
    // Erasing and merging shift slots, and Remove relies on these indices.
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->runningIndex_[hook_] = static_cast<int>(i);
    holes_ = false;
}

void RunningLists::Add(Component* c) {
    if (c->hooks_ & (1u << kFrameHook)) frame.Add(c);
    if (c->hooks_ & (1u << kAfterFrameHook)) afterFrame.Add(c);
    if (c->hooks_ & (1u << kPhysicsStepHook)) physicsStep.Add(c);
}

void RunningLists::Remove(Component* c) {
    frame.Remove(c);
    afterFrame.Remove(c);
    physicsStep.Remove(c);
}

// ---- lifecycle ----

void Lifecycle::Call(Component* c, void (Component::*hook)(), const char* hookName) {
    GuardedCall(c, hookName, [&] { (c->*hook)(); });
}

// Brings the hooks in line with the current state, and does nothing when they already match.
// During a build it returns at once; EndBuild refreshes the queued components later.
void Lifecycle::Refresh(Component* c) {
    auto& s = S();
    if (s.buildDepth > 0 || !c->IsAlive()) return;
    SceneObject* o = c->sceneObject();
    if (o->activeInHierarchy() && !c->created_ && !c->IsDestroying()) {
        c->created_ = true;
        Call(c, &Component::OnCreate, "OnCreate");
        if (!c->IsAlive()) return;
    }
    bool want = c->created_ && c->enabled_ && o->activeInHierarchy();
    if (want && !c->enableHook_) {
        // The flag changes before the hook runs, so a nested Refresh from inside OnEnable sees the
        // component as enabled and does not call OnEnable again.
        c->enableHook_ = true;
        Call(c, &Component::OnEnable, "OnEnable");
        if (!c->IsAlive()) return;
        // OnEnable may have disabled the component again. A component that has had its first frame
        // resumes running directly; a new one waits for RunFirstFrames.
        if (c->enableHook_) {
            if (c->started_) s.running.Add(c);
            else s.firstFramePending.push_back(Ref<Component>(c));
        }
    } else if (!want && c->enableHook_) {
        c->enableHook_ = false;
        s.running.Remove(c);
        Call(c, &Component::OnDisable, "OnDisable");
    }
    // Routines stop when the object becomes inactive; disabling just the component leaves them
    // running.
    if (c->IsAlive() && !o->activeInHierarchy() && c->routineCount_ > 0) s.routines.StopAll(c);
}

void Lifecycle::RefreshTree(SceneObject* root) {
    if (S().buildDepth > 0) return;
    // Components are gathered first because their hooks may add or remove objects in the tree.
    std::vector<Ref<Component>> list;
    root->Visit([&](SceneObject& o) {
        for (const auto& c : o.components()) list.emplace_back(c.get());
        return true;
    });
    for (auto& ref : list)
        if (Component* c = ref.get()) Refresh(c);
}

void Lifecycle::BeginBuild() { ++S().buildDepth; }

// Builds nest: after two BeginBuild calls, the first EndBuild returns early and the second runs
// the hooks. The list is moved out because those hooks may start builds of their own.
void Lifecycle::EndBuild() {
    auto& s = S();
    if (--s.buildDepth > 0) return;
    auto built = std::move(s.built);
    s.built.clear();
    for (auto& ref : built)
        if (Component* c = ref.get()) Refresh(c);
}

void Lifecycle::Disable(Component* c) {
    if (!c->enableHook_) return;
    c->enableHook_ = false;
    S().running.Remove(c);
    Call(c, &Component::OnDisable, "OnDisable");
}

void Lifecycle::Finish(Component* c) {
    // Routines end before OnDestroy, so none of them resumes on a component that has been cleaned
    // up. A component whose OnCreate never ran gets no OnDestroy.
    c->StopAllRoutines();
    if (c->created_) {
        c->created_ = false;
        Call(c, &Component::OnDestroy, "OnDestroy");
    }
}

// Works in whole passes over the subtree: every OnDisable comes before the first OnDestroy, and
// nothing is marked dead until those hooks are done. Hooks can therefore still reach the other
// components of the subtree.
void Lifecycle::TearDown(SceneObject* o) {
    if (!o->IsAlive()) return;
    std::vector<Ref<Component>> comps;
    std::vector<Ref<SceneObject>> objects;
    o->Visit([&](SceneObject& x) {
        objects.emplace_back(&x);
        for (const auto& c : x.components()) comps.emplace_back(c.get());
        return true;
    });
    for (auto& r : comps)
        if (Component* c = r.get()) Disable(c);
    for (auto& r : comps)
        if (Component* c = r.get()) Finish(c);
    for (auto& r : comps)
        if (Component* c = r.get()) {
            // A hook may have put the component back in a list since Disable, and a list must not
            // keep a pointer to memory about to be freed.
            S().running.Remove(c);
            c->MarkDead();
        }
    for (auto& r : objects)
        if (SceneObject* x = r.get()) x->MarkDead();
    auto& siblings = o->parent_ ? o->parent_->children_ : o->scene()->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [o](const auto& p) { return p.get() == o; });
    if (it != siblings.end()) {
        // Ownership moves to the released list instead of ending here, because callers further up
        // the stack may still be using the object.
        std::unique_ptr<SceneObject> owned = std::move(*it);
        siblings.erase(it);
        Release(std::move(owned));
    }
}

void Lifecycle::TearDown(Component* c) {
    if (!c->IsAlive()) return;
    Disable(c);
    Finish(c);
    S().running.Remove(c);
    c->MarkDead();
    auto& list = c->object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        Release(std::move(owned));
    }
}

void Lifecycle::Release(std::unique_ptr<Object> dead) { S().released.push_back(std::move(dead)); }

void Lifecycle::FreeReleased() {
    auto& released = S().released;
    // Destructors may tear down more; those are freed in this same pass.
    while (!released.empty()) {
        // The batch is moved out so that destructors can append to released without touching the
        // vector being cleared.
        auto batch = std::move(released);
        released.clear();
        batch.clear();
    }
}

void Lifecycle::ClearScene(Scene* scene) {
    auto& roots = scene->roots_;
    while (!roots.empty()) {
        std::size_t before = roots.size();
        TearDown(roots.back().get());
        // TearDown returns early for a dead root and leaves the count unchanged; without this
        // branch the loop would not end.
        if (roots.size() == before) {  // already dead: just release it
            Release(std::move(roots.back()));
            roots.pop_back();
        }
    }
}


namespace detail {
void RunComponentHooks(Component* c) {
    auto& s = S();
    if (s.buildDepth > 0) s.built.emplace_back(c);
    else Lifecycle::Refresh(c);
}
bool IsBuilding() { return S().buildDepth > 0; }
}  // namespace detail

// Includes disabled components, but not those whose OnCreate has yet to run. The list is complete
// before the first hook, so hooks may change the scenes freely.
void Lifecycle::CallAppQuit() {
    auto& s = S();
    std::vector<Ref<Component>> all;
    for (auto& scene : s.scenes)
        for (const auto& root : scene->roots_)
            root->Visit([&](SceneObject& o) {
                for (const auto& c : o.components())
                    if (c->created_) all.emplace_back(c.get());
                return true;
            });
    for (auto& ref : all)
        if (Component* c = ref.get()) Lifecycle::Call(c, &Component::OnAppQuit, "OnAppQuit");
}

// ---- Engine ----

Engine::Engine(EngineConfig config) : state_(std::make_unique<State>()) {
    if (g_current) {
        Log::Error("An engine is already running; only one may exist at a time.");
        std::abort();
    }
    // Set before the rest of the setup, since S() and Engine::Current() depend on it.
    g_current = this;
    auto& s = *state_;
    if (config.persistentDataPath.empty()) config.persistentDataPath = DefaultDataFolder(config.productName);
    if (config.contentPath.empty()) config.contentPath = DefaultContentFolder();
    if (config.streamingAssetsPath.empty()) config.streamingAssetsPath = config.contentPath + "/StreamingAssets";
    if (config.generatedContentPath.empty()) config.generatedContentPath = DefaultGeneratedFolder();
    s.config = std::move(config);
    s.screenWidth = s.config.screenWidth;
    s.screenHeight = s.config.screenHeight;
    Log::SetDevelopmentBuild(s.config.developmentBuild);
    Random::InitState(s.config.randomSeed);
    std::error_code ec;
    // With an error code the call reports failure without throwing, so start-up continues.
    std::filesystem::create_directories(s.config.persistentDataPath, ec);

    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent->persistent_ = true;
    persistent->loaded_ = true;
    // The persistent scene goes in first, which is what makes it the last one cleared by the
    // destructor.
    s.scenes.push_back(std::move(persistent));
    auto first = std::make_unique<Scene>("Untitled");
    first->loaded_ = true;
    s.activeScene = first.get();
    s.scenes.push_back(std::move(first));
}

Engine::~Engine() {
    auto& s = *state_;
    s.quitRequested = true;  // the run ends here, quit or not: components tearing down may ask
    // Finished background work goes to its callers while they still exist.
    MainThread::Drain();
    // Scenes go in reverse load order, the persistent scene last.
    while (!s.scenes.empty()) {
        Lifecycle::ClearScene(s.scenes.back().get());
        s.scenes.back()->loaded_ = false;
        s.scenes.pop_back();
    }
    // Components are freed before the settings flush, so values they write during teardown are
    // saved, and before the services are cleared.
    Lifecycle::FreeReleased();
    if (s.settings) s.settings->Flush();
    services_.clear();
    // What arrives during teardown has nobody left to take it, and must not reach the next engine.
    MainThread::Discard();
    // The state and g_current go last because teardown reaches both through S().
    state_.reset();
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running.");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

bool Engine::Frame(float dt) {
    auto& s = *state_;
    if (s.quit) return false;
    Clock& c = s.clock;
    // A negative step counts as zero, so time never runs backwards here.
    dt = std::max(dt, 0.f);

    // 1. time
    ++c.frameCount;
    c.unscaledDeltaTime = dt;
    c.unscaledTime += dt;
    c.realtimeSinceStartup += dt;
    // The cap limits how many physics steps a slow frame can cause: a dt of 1 with a maximum of
    // 0.1 and scale 1 advances time by 0.1. The unscaled clocks still take the full second.
    c.deltaTime = std::min(dt, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;

    // 2. input
    s.input.BeginFrame();
    if (s.inputSource) s.inputSource->Poll(s.input, c.frameCount, c.unscaledTime);

    // 3. first frames
    Lifecycle::RunFirstFrames();

    // 4. physics
    while (c.fixedDeltaTime > 0 && c.fixedTime + c.fixedDeltaTime <= c.time + 1e-6) {
        c.fixedTime += c.fixedDeltaTime;
        c.inPhysicsStep = true;
        Pass(s.running.physicsStep, [](Component* x) { x->OnPhysicsStep(); }, "OnPhysicsStep");
        s.routines.ResumeWaiting(RoutineWait::PhysicsStep, c);
        detail::StepBodies();
        detail::StepTriggers();
        c.inPhysicsStep = false;
    }

    // 5. frame
    Pass(s.running.frame, [](Component* x) { x->OnFrame(); }, "OnFrame");

    // 6. background work and routines
    MainThread::Drain();
    // Operations complete before the frame waits resume, so a routine awaiting one continues in
    // the same frame.
    CompleteOperations();
    s.routines.ResumeFrameWaits(c);

    // 7. tweens
    s.tweenStep.InvokeGuarded("The tween step");

    // 8. after frame
    Pass(s.running.afterFrame, [](Component* x) { x->OnAfterFrame(); }, "OnAfterFrame");

    // 9. destruction
    ProcessDestroyQueue();

    // 10. rendering
    s.render.InvokeGuarded("Rendering");

    // 11. end of frame
    s.routines.ResumeWaiting(RoutineWait::EndOfFrame, c);

    // 12. immediate loads and quit
    detail::CompleteImmediateSceneLoads();
    // Rendering, end-of-frame routines and scene loads may have queued more destruction since step
    // 9.
    ProcessDestroyQueue();
    s.routines.Compact();
    if (s.quitRequested) Quit();
    // Comes after every hook of the frame, so objects torn down earlier keep their memory until
    // here.
    Lifecycle::FreeReleased();
    return !s.quit;
}

void Engine::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        if (!Frame(dt)) return;
}

// The settings are flushed after OnAppQuit so that values written by those hooks reach the store.
// Once quit is set, further calls return early and Frame does no more work.
void Engine::Quit() {
    auto& s = *state_;
    if (s.quit) return;
    s.quitRequested = true;
    Lifecycle::CallAppQuit();
    if (s.settings) s.settings->Flush();
    s.quit = true;
}

bool Engine::hasQuit() const { return state_->quit; }
void Engine::SetInputSource(InputSource* source) { state_->inputSource = source; }
InputState& Engine::input() { return state_->input; }
Clock& Engine::clock() { return state_->clock; }
EngineConfig& Engine::config() { return state_->config; }
Scene* Engine::persistentScene() { return state_->persistent(); }
Event<>& Engine::onTweenStep() { return state_->tweenStep; }
Event<>& Engine::onRender() { return state_->render; }

// The store is created on first use; Quit and the destructor skip the flush when nobody asked for
// it.
SettingsStore& Engine::settings() {
    auto& s = *state_;
    if (!s.settings) s.settings = std::make_unique<SettingsStore>(s.config.persistentDataPath + "/settings.db");
    return *s.settings;
}

}  // namespace engine
