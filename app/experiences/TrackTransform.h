#pragma once
// The app's tracker: the shared one, able to follow the main camera when no target is set.
#include "VantorelUtils/TrackTransform.h"

namespace app {

class TrackTransform : public Vantorel::Utils::TrackTransform {
public:
    bool autoAssignMainCamera = false;

    static TrackTransform* Track(engine::Transform* source, engine::Transform* reciever, int properties,
                                 int positionMask = -1) {
        return TrackAs<TrackTransform>(source, reciever, properties, positionMask);
    }

protected:
    void ResolveTarget() override;
};

}  // namespace app
