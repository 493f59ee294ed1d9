#pragma once
// Keeps objects found by name (possibly in other scenes of the pairing) in the same active
// state and layer as this one; they get their own state back when this is destroyed.
#include "app/core/IPairingLoadedHandler.h"
#include "app/core/SceneObjectReference.h"
#include "platform/engine/Component.h"

#include <vector>

namespace Vantorel::UI {

class LinkedObjectActiveState : public engine::Component, public app::IPairingLoadedHandler {
public:
    std::vector<app::SceneObjectReference> objectReferences;
    bool setOnPairingLoaded = false;  // give the references this layer once the pairing is in

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPairingLoaded(const app::LevelPairing& level) override;

private:
    void MatchAll();
    void SetLayerOnAll();
};

}  // namespace Vantorel::UI
