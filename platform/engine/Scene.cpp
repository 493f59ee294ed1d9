/*
 * Keeps the registry of scene builders and the list of loaded scenes, where slot 0 is the
 * persistent scene. Requests do no loading themselves: LoadScene queues a name for
 * CompleteImmediateSceneLoads, while the async calls queue an operation holding its work and the
 * earliest frame for it. Both routes end in SceneOps, which fills or clears the scene, chooses the
 * active one and raises the events.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/EngineState.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {
Engine::State& S() { return Engine::Current().state(); }

// Being a function static, the map exists by the first registration, even one made during static
// initialization. The transparent comparator lets find take a string_view without building a
// string.
std::map<std::string, SceneBuilder, std::less<>>& Registry() {
    static std::map<std::string, SceneBuilder, std::less<>> registry;
    return registry;
}

// The pointer changes before the event, so handlers that ask for the active scene get the new one.
void SetActive(Scene* scene) {
    auto& s = S();
    if (s.activeScene == scene) return;
    Scene* previous = s.activeScene;
    s.activeScene = scene;
    s.activeSceneChanged.Invoke(previous, scene);
}

// Already done and never queued, so a routine that waits on it is not held up.
std::shared_ptr<detail::AsyncOperationState> FailedOperation() {
    auto op = std::make_shared<detail::AsyncOperationState>();
    op->failed = true;
    op->done = true;
    op->progress = 1.f;
    return op;
}
}  // namespace

struct SceneOps {
    // The scene's objects are cleared while it is still in the list. The Scene itself is kept in a
    // local owner after the erase, so that sceneUnloaded handlers get a valid pointer; only then
    // is it marked dead and released.
    static void Unload(Scene* scene) {
        auto& s = S();
        Lifecycle::ClearScene(scene);
        scene->loaded_ = false;
        auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [scene](const auto& p) { return p.get() == scene; });
        if (it == s.scenes.end()) return;
        std::unique_ptr<Scene> owned = std::move(*it);
        s.scenes.erase(it);
        // With {persistent, A, B}, unloading an active A moves B to slot 1 and makes it active.
        // When just the persistent scene is left, there is no active scene.
        if (s.activeScene == scene) SetActive(s.scenes.size() > 1 ? s.scenes[1].get() : nullptr);
        s.sceneUnloaded.Invoke(scene);
        owned->MarkDead();
        Lifecycle::Release(std::move(owned));
    }

    static void Load(const std::string& name, LoadSceneMode mode) {
        auto& s = S();
        auto builder = Registry().find(name);
        if (builder == Registry().end()) return;
        // Unloads from the back until slot 0 remains, so the sceneUnloaded events come before the
        // new scene exists.
        if (mode == LoadSceneMode::Single) {
            while (s.scenes.size() > 1) Unload(s.scenes.back().get());
        }
        auto owned = std::make_unique<Scene>(name);
        Scene* scene = owned.get();
        scene->loaded_ = true;
        s.scenes.push_back(std::move(owned));
        if (mode == LoadSceneMode::Single || !s.activeScene) SetActive(scene);

        // Parentless objects go to buildingScene first, so an additive scene gets its own objects
        // although another scene is active. The old value is restored afterwards in case builds
        // nest.
        Scene* previous = s.buildingScene;
        s.buildingScene = scene;
        Lifecycle::BeginBuild();
        // A standard exception must not skip the steps below, or buildingScene would stay set and
        // BeginBuild would lack its EndBuild. Whatever was built before the throw stays loaded.
        try {
            builder->second(*scene);
        } catch (const std::exception& e) {
            Log::Error("Scene '{}': its builder threw: {}", name, e.what());
        }
        s.buildingScene = previous;
        Lifecycle::EndBuild();
        Ref<Scene> alive(scene);
        if (alive) s.sceneLoaded.Invoke(scene, mode);
    }
};

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

namespace detail {
const std::vector<std::unique_ptr<SceneObject>>& SceneRoots(Scene* s) { return s->roots_; }

std::vector<Scene*> LoadedScenesForQuery() {
    auto& s = S();
    std::vector<Scene*> out;
    out.reserve(s.scenes.size());
    // Scene order: loaded scenes first, the persistent scene last.
    for (std::size_t i = 1; i < s.scenes.size(); ++i) out.push_back(s.scenes[i].get());
    out.push_back(s.scenes.front().get());
    return out;
}

void CompleteImmediateSceneLoads() {
    auto& s = S();
    while (!s.immediateLoads.empty()) {
        // Copy and remove the entry before loading: builders and handlers may call LoadScene,
        // which appends to this vector. Such requests are handled by the same loop.
        PendingLoad load = s.immediateLoads.front();
        s.immediateLoads.erase(s.immediateLoads.begin());
        SceneOps::Load(load.name, load.mode);
    }
}
}  // namespace detail

namespace SceneManager {

// Registering a name again replaces its builder.
void RegisterScene(std::string name, SceneBuilder builder) { Registry()[std::move(name)] = std::move(builder); }

bool IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

void LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered.", name);
        return;
    }
    S().immediateLoads.push_back({std::string(name), mode});
}

AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered.", name);
        return AsyncOperation(FailedOperation());
    }
    auto& s = S();
    auto op = std::make_shared<detail::AsyncOperationState>();
    // Requested in frame 10, the load is set for frame 11 at the earliest.
    op->earliestFrame = s.clock.frameCount + 1;
    op->progress = 0.f;
    // The name is copied because the caller's string_view may be gone by the time the work runs.
    op->work = [n = std::string(name), mode] { SceneOps::Load(n, mode); };
    s.operations.push_back(op);
    return AsyncOperation(op);
}

AsyncOperation UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene->isPersistent()) {
        Log::Error("Scene '{}' cannot be unloaded: it is not loaded.", scene ? scene->name() : "");
        return AsyncOperation(FailedOperation());
    }
    if (sceneCount() <= 1) {
        Log::Warning("Scene '{}' is the only loaded scene and stays loaded.", scene->name());
        return AsyncOperation(FailedOperation());
    }
    auto& s = S();
    auto op = std::make_shared<detail::AsyncOperationState>();
    op->earliestFrame = s.clock.frameCount + 1;
    // Holds a Ref because the scene may be unloaded by another request before this work runs; the
    // work then does nothing.
    op->work = [ref = Ref<Scene>(scene)] {
        if (Scene* sc = ref.get()) SceneOps::Unload(sc);
    };
    s.operations.push_back(op);
    return AsyncOperation(op);
}

AsyncOperation UnloadSceneAsync(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("Scene '{}' cannot be unloaded: it is not loaded.", name);
        return AsyncOperation(FailedOperation());
    }
    return UnloadSceneAsync(scene);
}

Scene* GetActiveScene() { return S().activeScene; }

bool SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene->isPersistent()) return false;
    SetActive(scene);
    return true;
}

// Starts at 1 to pass over the persistent scene. If a scene was loaded twice, the earlier copy is
// found.
Scene* GetSceneByName(std::string_view name) {
    auto& s = S();
    for (std::size_t i = 1; i < s.scenes.size(); ++i)
        if (s.scenes[i]->name() == name) return s.scenes[i].get();
    return nullptr;
}

int sceneCount() { return static_cast<int>(S().scenes.size()) - 1; }

// Public indexes leave out the persistent scene, so index 0 is scenes[1].
Scene* GetSceneAt(int index) {
    auto& s = S();
    if (index < 0 || index >= sceneCount()) return nullptr;
    return s.scenes[static_cast<std::size_t>(index) + 1].get();
}

Event<Scene*, LoadSceneMode>& sceneLoaded() { return S().sceneLoaded; }
Event<Scene*>& sceneUnloaded() { return S().sceneUnloaded; }
Event<Scene*, Scene*>& activeSceneChanged() { return S().activeSceneChanged; }

}  // namespace SceneManager
}  // namespace engine
