/*
 * Subscribes to the scene-loaded event on creation and waits for its own scene to arrive; the
 * first match activates that scene and ends the subscription, and disabling the component ends it
 * earlier.
 */
#include "VantorelUtils/SetSceneAsActive.h"

namespace Vantorel::Utils {

void SetSceneAsActive::OnCreate() {
    engine::SceneManager::sceneLoaded().Add(this, &SetSceneAsActive::OnSceneLoaded);
}

void SetSceneAsActive::OnDisable() {
    engine::SceneManager::sceneLoaded().Remove(this, &SetSceneAsActive::OnSceneLoaded);
}

void SetSceneAsActive::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    if (scene != sceneObject()->scene()) return;
    engine::SceneManager::SetActiveScene(scene);
    engine::SceneManager::sceneLoaded().Remove(this, &SetSceneAsActive::OnSceneLoaded);
}

}  // namespace Vantorel::Utils
