#pragma once
// A reference to one scene object found by name (or "Parent/Child" path) when first asked
// for, which can copy another object's active flag and layer onto it and put back the ones
// it had when found.
#include "platform/engine.h"

#include <string>

namespace app {

class SceneObjectReference {
public:
    struct ObjectState {
        bool active = true;
        int layer = 0;
    };

    engine::Ref<engine::SceneObject> m_SceneObject;
    std::string m_FindName;
    ObjectState state;
    ObjectState originalState;

    // The referenced object: while playing, an empty reference with a find name is looked up
    // (exact name, inactive objects included) and its state recorded. Empty when not found.
    engine::SceneObject* sceneObject();
    // Applies `stateObject`'s own active flag and layer to the referenced object.
    void MatchState(const engine::SceneObject& stateObject);
    void RevertObjectToOriginalState();

private:
    void Apply(const ObjectState& applied);
};

}  // namespace app
