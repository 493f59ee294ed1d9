/*
 * Passes this object's active state and layer on to its references. The state is matched on both
 * enabling and disabling, the layer only on enabling and, if chosen, once a pairing has loaded.
 */
#include "VantorelUI/LinkedObjectActiveState.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void LinkedObjectActiveState::OnEnable() {
    MatchAll();
    SetLayerOnAll();
}

void LinkedObjectActiveState::OnDisable() { MatchAll(); }

void LinkedObjectActiveState::OnDestroy() {
    for (auto& reference : objectReferences) reference.RevertObjectToOriginalState();
}

void LinkedObjectActiveState::OnPairingLoaded(const app::LevelPairing&) {
    if (setOnPairingLoaded) SetLayerOnAll();
}

void LinkedObjectActiveState::MatchAll() {
    for (auto& reference : objectReferences) reference.MatchState(*sceneObject());
}

// References that do not resolve to an object are skipped, so another call is needed to reach
// objects that appear later.
void LinkedObjectActiveState::SetLayerOnAll() {
    const int layer = sceneObject()->layer();
    for (auto& reference : objectReferences)
        if (engine::SceneObject* o = reference.sceneObject())
            o->Visit([layer](engine::SceneObject& each) {
                each.SetLayer(layer);
                return true;
            });
}

}  // namespace Vantorel::UI
