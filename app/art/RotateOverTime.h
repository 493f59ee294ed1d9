#pragma once
// Turns the object at a fixed rate in local space; speeds are degrees per physics step about
// each axis (1 is 50 degrees a second with the usual 0.02-second step).
#include "platform/engine.h"

namespace app {

class RotateOverTime : public engine::Component {
public:
    bool randomStart = false;
    engine::Vector3 axisSpeeds{0, 1, 0};

    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace app
