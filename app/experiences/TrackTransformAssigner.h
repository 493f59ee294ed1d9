#pragma once
// Points a tracker at a transform found by name, once the paired scenes are in.
#include "app/core/GenericAssigner.h"
#include "app/core/IPairingLoadedHandler.h"
#include "app/experiences/TrackTransform.h"

namespace app {

class TrackTransformAssigner : public GenericAssigner<engine::Transform, TrackTransform>, public IPairingLoadedHandler {
public:
    void Assign(TrackTransform* assignee, const std::vector<engine::Transform*>& assigned) override {
        if (assignee && !assigned.empty()) assignee->target = assigned.front()->sceneObject();
    }
    void OnPairingLoaded(const LevelPairing&) override { Find(); }
};

}  // namespace app
