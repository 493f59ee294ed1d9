#pragma once
#include "platform/engine.h"

namespace Vantorel::Utils {

// Switches its own object off when created (useAwake) or on its first frame.
class AutoDisableObject : public engine::Component {
public:
    bool useAwake = true;

    void OnCreate() override {
        if (useAwake) DisableObject();
    }
    void OnFirstFrame() override {
        if (!useAwake) DisableObject();
    }
    void DisableObject() { sceneObject()->SetActive(false); }
};

}  // namespace Vantorel::Utils
