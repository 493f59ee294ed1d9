#pragma once
// Gives its object the scale it has on a device; inside the editor the object keeps its own.
#include "platform/engine.h"

namespace app {

class MobileDeviceScaler : public engine::Component {
public:
    engine::Vector3 targetScale{0.01f, 0.01f, 0.01f};

    void OnCreate() override;
};

}  // namespace app
