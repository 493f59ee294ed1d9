#pragma once
// Loads level pairings: the start-up pairing once the first scene is in, further pairings on
// request. One load runs at a time; a request during a load waits (replacing any request
// already waiting) and starts as soon as the load finishes. One frame after a load,
// onLoadFinished is raised and then every IPairingLoadedHandler is told. The loader lives on
// a "LevelPairingLoader" object kept across scene changes.
#include "app/core/ILoadScreen.h"
#include "app/core/LevelPairing.h"
#include "platform/engine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

class LevelPairingLoader : public engine::Component {
public:
    using Callback = std::function<void()>;

    static bool isAsyncLoading() { return isAsyncLoading_; }
    static engine::Event<>& onLoadFinished() { return onLoadFinished_; }
    // The pairing requested last, and the extra arguments of that request.
    static const std::string& loadedLevelName() { return m_LoadedLevelName; }
    static const std::vector<std::string>& sceneArgs() { return sceneArgs_; }
    // Shown while a pairing loads, hidden after its handlers have run.
    static std::vector<engine::Ref<ILoadScreen>>& loadScreens() { return loadScreens_; }
    // The loader, created when missing.
    static LevelPairingLoader* instance();

    // The start-up entry: loads the pairing named after the active scene, or the one the
    // "Default" pairing names. Runs once per run; skipped inside the editor.
    static void OnRuntimeMethodLoad();
    // Requests the pairing `name` ("name;arg;arg" carries extra arguments). Without a pairing
    // of that name, a required request only logs and calls back; otherwise the one scene is
    // loaded alone.
    static void LoadLevel(const std::string& name, bool requirePairing, bool async, Callback callbackOnComplete);
    // "Menu;a;b" gives "Menu" and leaves {"a", "b"} in sceneArgs.
    static std::string ParseSceneArgs(const std::string& name);
    static void QueueOrStartLoading(LevelPairing level, bool async, Callback callbackOnComplete);

    // Scene operations used by a load.
    static void LoadScene(const std::string& name, bool additive);
    static engine::Routine LoadSceneAsync(std::string levelName, bool additive, int index, int count);
    static bool SceneIsLoaded(std::string_view sceneName);
    // Starts unloading every other scene and the unused assets; gives the asset unload.
    static engine::AsyncOperation UnloadAllBut(const std::string& sceneName);
    // The same, resuming once the asset unload is done (not waiting for the scenes).
    static engine::Routine UnloadAllButAsync(std::string sceneName);
    static void OnSceneLoadedAfterOneFrame(LevelPairing level);

    void OnCreate() override;
    // A load dies with its routines: the loader's state goes with it.
    void OnDestroy() override;

private:
    static engine::Routine LoadLevelPairingRoutine(LevelPairing level, bool async, Callback callbackOnComplete);
    static engine::Routine NotifyAfterOneFrame(LevelPairing level);

    static inline bool isAsyncLoading_ = false;
    static inline engine::Event<> onLoadFinished_;
    static inline std::string m_LoadedLevelName;
    static inline std::vector<std::string> sceneArgs_;
    static inline std::optional<LevelPairing> chainLoad;
    static inline Callback chainCallback;
    static inline bool handingOver_ = false;  // a finished load's callback runs before the waiting one starts
    static inline std::vector<engine::Ref<ILoadScreen>> loadScreens_;
    static inline engine::Ref<LevelPairingLoader> m_Instance;

    bool startupRan_ = false;
};

}  // namespace app
