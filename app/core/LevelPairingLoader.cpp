/*
 * Turns a requested name into a sequence of scene loads. LoadLevel splits off the arguments and
 * resolves the pairing, QueueOrStartLoading starts a routine or parks the request, and the routine
 * shows the screens, loads the scenes in list order, calls back and starts the parked request. A
 * second routine tells the listeners a frame later and then hides the screens. The state is static
 * and shared by all requests: isAsyncLoading_ and handingOver_ together decide whether a new one
 * has to wait.
 */
#include "app/core/LevelPairingLoader.h"

#include "VantorelUtils/InterfaceHelper.h"
#include "app/core/IPairingLoadedHandler.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace app {

// A loader is created only while playing. Outside play this returns whatever is there, possibly
// null, which is why the callers test the result.
LevelPairingLoader* LevelPairingLoader::instance() {
    if (m_Instance || !engine::Application::isPlaying()) return m_Instance.get();
    engine::SceneObject* object = engine::SceneObject::Create("LevelPairingLoader");
    m_Instance = object->AddComponent<LevelPairingLoader>();
    object->MarkPersistent();
    return m_Instance.get();
}

void LevelPairingLoader::OnCreate() {
    // The first loader keeps the slot. A second one leaves it alone, and the test in OnDestroy
    // then stops that one from clearing the state of a load it does not own.
    if (!m_Instance) m_Instance = this;
}

void LevelPairingLoader::OnDestroy() {
    if (m_Instance.get() != this) return;
    // The flags are static and outlive the object. Left set, they would make every later request
    // wait for a routine that no longer runs.
    isAsyncLoading_ = false;
    handingOver_ = false;
    chainLoad.reset();
    chainCallback = nullptr;
}

void LevelPairingLoader::OnRuntimeMethodLoad() {
    if (engine::Application::isEditor()) return;
    LevelPairingLoader* loader = instance();
    if (!loader || loader->startupRan_) return;
    // Set before the lookup, so a start-up that ends in one of the errors below is not tried again
    // by this loader.
    loader->startupRan_ = true;

    engine::Scene* active = engine::SceneManager::GetActiveScene();
    std::string name = active ? std::filesystem::path(active->name()).stem().string() : std::string();
    if (!LevelPairing::GetLevelPairing(name)) {
        // Reading it again by the default's name would only repeat its error.
        if (LevelPairing::PairingExists(name)) {
            engine::Log::Error("The pairing for {} could not be read: nothing is loaded at start-up.", name);
            return;
        }
        const std::string fallback = LevelPairing::GetDefaultPairingName();
        if (fallback.empty()) {
            if (LevelPairing::PairingExists(LevelPairing::kDefaultPairing))
                engine::Log::Error("No start-up pairing: Scenes/{}.json names no pairing and Scenes/{}.json is missing.",
                                   LevelPairing::kDefaultPairing, name);
            else
                engine::Log::Error("No start-up pairing: neither Scenes/{}.json nor Scenes/{}.json is present.", name,
                                   LevelPairing::kDefaultPairing);
            return;
        }
        name = fallback;
    }
    LoadLevel(name, true, true, {});
}

void LevelPairingLoader::LoadLevel(const std::string& requested, bool requirePairing, bool async,
                                   Callback callbackOnComplete) {
    engine::Log::Info("LoadLevel: {} called. Async = {}", requested, async ? "True" : "False");
    const std::string name = ParseSceneArgs(requested);
    // Recorded before the pairing is looked up or queued. While a request waits, or after it has
    // failed, the name and the arguments already describe that request and not the scenes on
    // screen.
    m_LoadedLevelName = name;
    std::optional<LevelPairing> level = LevelPairing::GetLevelPairing(name);
    if (!level && requirePairing) {
        if (LevelPairing::PairingExists(name)) engine::Log::Error("The pairing for {} was required but could not be read!", name);
        else engine::Log::Error("A pairing for {} was required but none was found!", name);
        // The callback runs on this failure too, so being called back does not prove that anything
        // was loaded.
        if (callbackOnComplete) callbackOnComplete();
        return;
    }
    // With freshLoad set, the scene is loaded anew even if it is already in. Without it, the
    // routine would keep the loaded copy and only unload the others.
    if (!level) level = LevelPairing{name, {name}, true};
    QueueOrStartLoading(std::move(*level), async, std::move(callbackOnComplete));
}

std::string LevelPairingLoader::ParseSceneArgs(const std::string& name) {
    // Cleared first, so a request without arguments does not inherit those of the one before.
    sceneArgs_.clear();
    if (name.find(';') == std::string::npos) return name;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find(';', start);
        // Empty parts are kept: "Menu;" gives "Menu" and one empty argument, and ";a" gives an
        // empty name.
        parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    sceneArgs_.assign(parts.begin() + 1, parts.end());
    return parts.front();
}

void LevelPairingLoader::QueueOrStartLoading(LevelPairing level, bool async, Callback callbackOnComplete) {
    // There is one waiting place. A newer request overwrites pairing and callback together, and
    // the callback it replaces is never called.
    if (isAsyncLoading_ || handingOver_) {
        chainLoad = std::move(level);
        chainCallback = std::move(callbackOnComplete);
        return;
    }
    if (LevelPairingLoader* loader = instance())
        loader->StartRoutine(LoadLevelPairingRoutine(std::move(level), async, std::move(callbackOnComplete)));
}

// The pairing and the callback are taken by value because the routine outlives the call that
// starts it.
engine::Routine LevelPairingLoader::LoadLevelPairingRoutine(LevelPairing level, bool async, Callback callbackOnComplete) {
    isAsyncLoading_ = true;
    float delay = 0.f;
    for (const auto& screen : loadScreens_) {
        if (!screen) continue;
        // The delays overlap and are not added up: screens asking for 0.5 and 2 seconds give a
        // wait of 2.
        delay = std::max(delay, screen->GetRequiredDelay());
        screen->Show();
    }
    co_await engine::Seconds{delay};

    const std::vector<std::string> names = level.GetCleanSceneNames();
    const int count = static_cast<int>(names.size());
    // An empty list does not end the routine: the callback below still runs and a waiting request
    // still starts.
    if (count == 0) {
        engine::Log::Error("Pairing {} lists no scenes; nothing is loaded.", level.name);
    } else {
        int start = 0;
        // A base scene that is already in is kept, and loading begins at index 1. For {"Base",
        // "Menu"} with Base loaded, the others are unloaded and only Menu is added. Otherwise
        // index 0 is loaded in Single mode and the rest are added to it, so the base scene has to
        // come first.
        if (SceneIsLoaded(names[0]) && !level.freshLoad) {
            if (async) co_await UnloadAllButAsync(names[0]);
            else UnloadAllBut(names[0]);
            start = 1;
        }
        for (int i = start; i < count; ++i) {
            if (async) co_await LoadSceneAsync(names[static_cast<std::size_t>(i)], i != 0, i, count);
            else LoadScene(names[static_cast<std::size_t>(i)], i != 0);
        }
    }

    isAsyncLoading_ = false;
    if (count > 0) OnSceneLoadedAfterOneFrame(level);
    // The waiting request starts after the callback; one the callback makes waits behind it.
    std::optional<LevelPairing> next = std::exchange(chainLoad, std::nullopt);
    Callback nextCallback = std::exchange(chainCallback, nullptr);
    // Say B waits while A loads, and A's callback requests C. The exchange has emptied the waiting
    // place and this flag is set, so C is parked there while B starts, and runs after B. With
    // nothing waiting the flag stays false, and a request from the callback starts its own routine
    // directly.
    handingOver_ = next.has_value();
    if (callbackOnComplete) callbackOnComplete();
    handingOver_ = false;

    if (next) {
        // The waiting request takes this load's async flag.
        if (LevelPairingLoader* loader = instance())
            loader->StartRoutine(LoadLevelPairingRoutine(std::move(*next), async, std::move(nextCallback)));
    }
    co_await engine::NextFrame{};
}

void LevelPairingLoader::LoadScene(const std::string& name, bool additive) {
    engine::SceneManager::LoadScene(name, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
}

engine::Routine LevelPairingLoader::LoadSceneAsync(std::string levelName, bool additive, int index, int count) {
    engine::Log::DevInfo("Loading scene {} ({} of {})", levelName, index + 1, count);
    engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(
        levelName, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    co_await load;
}

bool LevelPairingLoader::SceneIsLoaded(std::string_view sceneName) {
    return engine::SceneManager::GetSceneByName(sceneName) != nullptr;
}

engine::AsyncOperation LevelPairingLoader::UnloadAllBut(const std::string& sceneName) {
    // Gathered first, so that the loop by index does not depend on when an unload takes a scene
    // out of the list.
    std::vector<engine::Scene*> others;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i); scene->name() != sceneName)
            others.push_back(scene);
    for (engine::Scene* scene : others) engine::SceneManager::UnloadSceneAsync(scene);
    return engine::Resources::UnloadUnusedAssets();
}

engine::Routine LevelPairingLoader::UnloadAllButAsync(std::string sceneName) {
    engine::AsyncOperation assets = UnloadAllBut(sceneName);
    co_await assets;
}

void LevelPairingLoader::OnSceneLoadedAfterOneFrame(LevelPairing level) {
    if (LevelPairingLoader* loader = instance()) loader->StartRoutine(NotifyAfterOneFrame(std::move(level)));
}

engine::Routine LevelPairingLoader::NotifyAfterOneFrame(LevelPairing level) {
    co_await engine::NextFrame{};
    // Handlers are collected before the event is raised, so one that the event creates is not told
    // about this load. They are held as Refs and tested before each call, because the event or an
    // earlier handler may destroy one.
    std::vector<engine::Ref<IPairingLoadedHandler>> handlers;
    for (IPairingLoadedHandler* h : Vantorel::Utils::InterfaceHelper::FindObjects<IPairingLoadedHandler>(false))
        handlers.emplace_back(h);
    onLoadFinished_.Invoke();
    for (const auto& handler : handlers)
        if (handler) handler->OnPairingLoaded(level);
    for (const auto& screen : loadScreens_)
        if (screen) screen->Hide();
}

}  // namespace app
