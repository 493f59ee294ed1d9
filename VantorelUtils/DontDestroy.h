#pragma once
#include "platform/engine.h"

namespace Vantorel::Utils {

// Keeps its object (its root) across scene changes from the moment it is created.
class DontDestroy : public engine::Component {
public:
    void OnCreate() override { sceneObject()->MarkPersistent(); }
};

}  // namespace Vantorel::Utils
