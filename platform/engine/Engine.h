#pragma once
// The engine instance: owns the scenes and runs the frame loop. One engine runs at a time;
// the static facades (Time, Input, SceneManager, Physics, Resources, Settings, Application,
// Screen) reach it through Engine::Current().
//
// One frame, in order:
//  1. time advances;  2. input is read;  3. pending OnFirstFrame;  4. physics steps
//  (OnPhysicsStep, routines waiting for a physics step, triggers);  5. OnFrame;
//  6. work posted from other threads, background operations, routines waiting for frames,
//  time, predicates or operations;  7. the tween step;  8. OnAfterFrame;  9. destroyed
//  objects are torn down;  10. rendering;  11. routines waiting for the end of the frame;
//  12. immediate scene loads complete, a requested quit runs OnAppQuit everywhere.
#include "platform/engine/Application.h"
#include "platform/engine/Event.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class InputSource;
class InputState;
class SettingsStore;
class Scene;
struct Clock;

struct EngineConfig {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool editor = false;
    bool developmentBuild = true;
    std::string productName = "Tidewander";
    std::string version = "0.1.0";
    std::string persistentDataPath;   // empty: the user's data folder
    std::string contentPath;          // empty: $TW_CONTENT_DIR or the source tree's content/
    std::string streamingAssetsPath;  // empty: <content>/StreamingAssets
    std::string generatedContentPath;  // assets the build generates; empty: $TW_GENERATED_DIR or the build's
    bool launchUrls = false;          // hand opened addresses to xdg-open
    int screenWidth = 1280;
    int screenHeight = 720;
    unsigned randomSeed = 12345;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame of `dt` real seconds; false once the app has quit.
    bool Frame(float dt);
    // Runs `count` frames of `dt`; stops early when the app quits.
    void Frames(int count, float dt = 1.f / 60.f);
    // Runs OnAppQuit everywhere now and stops.
    void Quit();
    bool hasQuit() const;

    void SetInputSource(InputSource* source);
    InputState& input();
    Clock& clock();
    EngineConfig& config();
    SettingsStore& settings();
    Scene* persistentScene();

    // Frame stages served by the platform kinds and the host.
    Event<>& onTweenStep();
    Event<>& onRender();

    // Per-engine state of a platform kind: created on first use, destroyed with the engine
    // (after its scenes).
    template <typename T>
    T& service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    struct State;
    State& state() { return *state_; }

private:
    std::unique_ptr<State> state_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
