#pragma once
// A per-object list of small actions run after every frame's updates while the app plays:
// procedural motion attached to scenery without a component of its own per motion.
#include "platform/engine.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

using SceneryAction = std::function<void(const std::string& name, const std::vector<float>& values,
                                         engine::SceneObject& object)>;

struct KeyAction {
    std::string key;
    std::string name;
    std::vector<float> floatArray;
    SceneryAction action;
};

class ActionOperator : public engine::Component {
public:
    // The object's operator, added when it has none.
    static ActionOperator* Get(engine::SceneObject& object);

    void Add(KeyAction action);
    // Drops the first action with this key.
    void Remove(const std::string& key);
    const std::vector<KeyAction>& actions() const { return actions_; }

    void OnAfterFrame() override;

private:
    std::vector<KeyAction> actions_;
};

}  // namespace app
