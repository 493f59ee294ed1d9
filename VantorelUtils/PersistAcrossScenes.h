#pragma once
#include "platform/engine.h"

namespace Vantorel::Utils {

// Keeps its object (its root) across scene changes from its first frame on.
class PersistAcrossScenes : public engine::Component {
public:
    void OnFirstFrame() override { sceneObject()->MarkPersistent(); }
};

}  // namespace Vantorel::Utils
