/*
 * Runs an object's keyed callbacks in the order they were added. Keys need not be unique: adding
 * never replaces an entry, and removing takes the earliest match.
 */
#include "app/art/ActionOperator.h"

#include <algorithm>

namespace app {

ActionOperator* ActionOperator::Get(engine::SceneObject& object) {
    if (auto* existing = object.GetComponent<ActionOperator>()) return existing;
    return object.AddComponent<ActionOperator>();
}

void ActionOperator::Add(KeyAction action) { actions_.push_back(std::move(action)); }

void ActionOperator::Remove(const std::string& key) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const KeyAction& a) { return a.key == key; });
    if (it != actions_.end()) actions_.erase(it);
}

void ActionOperator::OnAfterFrame() {
    if (!engine::Application::isPlaying()) return;
    engine::Ref<ActionOperator> self = this;
    // By index: an action may add or remove actions, or destroy the object.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A copy, because an action that adds entries can reallocate the list, and one that
        // removes its own entry would destroy the function while it runs.
        const KeyAction action = actions_[i];
        if (action.action) action.action(action.name, action.floatArray, *sceneObject());
        // The reference is tested first: once the component is destroyed, no member may be
        // touched.
        if (!self || !isActiveAndEnabled()) return;
    }
}

}  // namespace app
