#pragma once
// Scenes: builder functions registered by name. Loads replace the loaded scenes or add to
// them, immediately (completing at the end of the frame) or in the background (completing
// in a later frame, awaitable). One scene is active: new objects go there.
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Scene;
struct Lifecycle;
struct SceneOps;

namespace detail {
const std::vector<std::unique_ptr<SceneObject>>& SceneRoots(Scene* s);
}

enum class LoadSceneMode { Single, Additive };

class Scene : public Object {
public:
    explicit Scene(std::string name) { SetName(std::move(name)); }
    ~Scene() override;

    bool isLoaded() const { return loaded_; }
    // The object that survives scene changes live in the persistent scene.
    bool isPersistent() const { return persistent_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class Engine;
    friend class SceneObject;
    friend struct Lifecycle;
    friend class Transform;
    friend struct SceneOps;
    friend const std::vector<std::unique_ptr<SceneObject>>& detail::SceneRoots(Scene*);
    std::vector<std::unique_ptr<SceneObject>> roots_;
    bool loaded_ = false;
    bool persistent_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

namespace SceneManager {

// Registry of scene builders (process-wide; content registers its scenes at start).
void RegisterScene(std::string name, SceneBuilder builder);
bool IsRegistered(std::string_view name);

// Completes at the end of this frame. Unknown names log an error and load nothing.
void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
// Completes in a later frame; an unknown name gives an invalid, done operation.
AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
AsyncOperation UnloadSceneAsync(std::string_view name);
AsyncOperation UnloadSceneAsync(Scene* scene);

Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
Scene* GetSceneByName(std::string_view name);  // loaded scenes only
int sceneCount();                               // loaded scenes, without the persistent one
Scene* GetSceneAt(int index);

Event<Scene*, LoadSceneMode>& sceneLoaded();
Event<Scene*>& sceneUnloaded();
Event<Scene*, Scene*>& activeSceneChanged();

}  // namespace SceneManager
}  // namespace engine
