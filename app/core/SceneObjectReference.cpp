/*
 * Resolves a named object on demand and copies state onto it. The search runs only while the
 * reference is empty, and the other methods reach the object through sceneObject(), so its
 * original state is recorded before anything is changed.
 */
#include "app/core/SceneObjectReference.h"

#include "app/core/GenericFinder.h"

namespace app {

engine::SceneObject* SceneObjectReference::sceneObject() {
    if (engine::Application::isPlaying() && !m_SceneObject && !m_FindName.empty()) {
        GenericFinder<engine::Transform>::Find(
            m_FindName, true, false, true, [this](const std::vector<engine::Transform*>& found) {
                // When several objects share the name, the first in the finder's scene order is
                // taken.
                m_SceneObject = found.front()->sceneObject();
            });
        if (m_SceneObject) {
            state = {m_SceneObject->activeSelf(), m_SceneObject->layer()};
            originalState = state;
        }
    }
    return m_SceneObject.get();
}

void SceneObjectReference::MatchState(const engine::SceneObject& stateObject) {
    sceneObject();  // resolving records the found object's own state first
    state = {stateObject.activeSelf(), stateObject.layer()};
    Apply(state);
}

void SceneObjectReference::RevertObjectToOriginalState() {
    Apply(originalState);
}

void SceneObjectReference::Apply(const ObjectState& applied) {
    // `applied` refers to one of this object's own state fields, which this call rewrites if it
    // resolves the object. A revert that comes first therefore applies the values just read and
    // changes nothing.
    engine::SceneObject* object = sceneObject();
    if (!object) return;
    object->SetActive(applied.active);
    object->SetLayer(applied.layer);
}

}  // namespace app
