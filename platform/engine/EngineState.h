#pragma once
// The engine's internal state, shared by the engine's own sources only.
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"

#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace engine {

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineState* Start(Component* owner, Routine::Handle h);
    // Runs a routine until it next waits; cleans it up when it ended or was stopped.
    void Resume(RoutineState* s);
    void Stop(RoutineState* s);
    void StopAll(Component* owner);
    RoutineState* Find(std::uint64_t id) const;
    // Resumes, in start order, the routines whose wait of this kind is over.
    void ResumeWaiting(RoutineWait kind, const Clock& clock);
    void ResumeFrameWaits(const Clock& clock);  // frames, times, predicates, operations
    void Compact();
    int count() const { return live_; }
    RoutineState* current() const { return current_; }

private:
    void Destroy(RoutineState* s);
    bool Ready(const RoutineState& s, const Clock& clock) const;

    std::vector<std::unique_ptr<RoutineState>> routines_;  // start order; null when ended
    std::uint64_t nextId_ = 1;
    int live_ = 0;
    bool holes_ = false;
    RoutineState* current_ = nullptr;
};

// The components that get one per-frame hook: enabled, active, past OnFirstFrame and
// overriding that hook, in creation order. Additions wait until the next pass starts.
class RunningList {
public:
    explicit RunningList(RunningHook hook) : hook_(hook) {}
    void Add(Component* c);
    void Remove(Component* c);
    // Merges waiting additions and closes gaps; call before a pass.
    void Prepare();
    std::size_t size() const { return items_.size(); }
    Component* at(std::size_t i) const { return items_[i]; }

private:
    RunningHook hook_;
    std::vector<Component*> items_;
    std::vector<Component*> waiting_;
    bool holes_ = false;
};

// One list per per-frame hook.
struct RunningLists {
    RunningList frame{kFrameHook}, afterFrame{kAfterFrameHook}, physicsStep{kPhysicsStepHook};
    void Add(Component* c);
    void Remove(Component* c);
};

struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
};

struct Engine::State {
    EngineConfig config;
    Clock clock;
    InputState input;
    InputSource* inputSource = nullptr;
    std::unique_ptr<SettingsStore> settings;

    // Components.
    std::uint64_t nextSequence = 1;
    RunningLists running;
    std::vector<Ref<Component>> firstFramePending;
    int buildDepth = 0;
    std::vector<Ref<Component>> built;  // waiting for their builder to finish
    std::vector<Ref<Object>> destroyQueue;
    // Torn-down objects, components and scenes whose memory waits for the next safe point
    // (the end of the frame): code further up the stack may still hold raw pointers to them.
    std::vector<std::unique_ptr<Object>> released;
    RoutineScheduler routines;

    // Scenes.
    std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes; [0] is the persistent one
    Scene* activeScene = nullptr;
    Scene* buildingScene = nullptr;
    std::vector<PendingLoad> immediateLoads;
    std::vector<std::shared_ptr<detail::AsyncOperationState>> operations;
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;

    // Physics.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    struct TriggerPair {
        Ref<Collider> trigger, other;
        std::uint64_t a, b;
    };
    std::vector<TriggerPair> triggerPairs;

    // Resources.
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> assetCache;

    // Application and screen.
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool quit = false;
    std::vector<std::string> openedUrls;
    Event<bool> focusChanged;   // true: the app gained focus
    Event<bool> pauseChanged;   // true: the app was paused
    int screenWidth = 1280, screenHeight = 720;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    std::optional<ScreenOrientation> fixedOrientation;  // a screen that does not turn
    bool autoPortrait = true, autoPortraitUpsideDown = true, autoLandscapeLeft = true,
         autoLandscapeRight = true;
    int sleepTimeout = -2;
    bool gyroEnabled = false;
    Event<int, int> resized;

    // Stages.
    Event<> tweenStep;
    Event<> render;
    Event<const FrameTiming&> frameTimed;

    Scene* persistent() const { return scenes.front().get(); }
};

// Runs `call` for component `c`; what it throws is logged with the object's name and the hook's,
// and the frame goes on.
template <typename F>
void GuardedCall(Component* c, const char* hookName, F&& call) {
    Log::Guarded(call, [&] { return fmt::format("{}: {}", c->objectName(), hookName); });
}

// Lifecycle steps shared by the engine's sources.
struct Lifecycle {
    // Brings a component's hooks in line with its object's state (create, enable, disable).
    static void Refresh(Component* c);
    // Refreshes every component of an object and its descendants, in hierarchy order.
    static void RefreshTree(SceneObject* o);
    // Runs a hook, catching and logging what it throws.
    static void Call(Component* c, void (Component::*hook)(), const char* hookName);
    static void RunFirstFrames();
    static void BeginBuild();
    static void EndBuild();
    // Tears down now: OnDisable, OnDestroy, refs empty; the memory is freed at the next safe point.
    static void TearDown(SceneObject* o);
    static void TearDown(Component* c);
    // Keeps a torn-down object's memory until the next safe point.
    static void Release(std::unique_ptr<Object> dead);
    // The safe point: frees what was torn down since the last one.
    static void FreeReleased();
    // Tears down every object of a scene.
    static void ClearScene(Scene* s);
    static void CallAppQuit();

private:
    static void Disable(Component* c);
    static void Finish(Component* c);
};

namespace detail {
void StepTriggers();
void CompleteImmediateSceneLoads();
}  // namespace detail

}  // namespace engine
