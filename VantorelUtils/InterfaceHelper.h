#pragma once
// Live components that implement an interface. The engine's type queries see interfaces
// directly, so no registry of implementing classes is needed.
#include "platform/engine.h"

#include <vector>

namespace Vantorel::Utils::InterfaceHelper {

// Every component on an active object in the loaded scenes that implements I, in scene and
// hierarchy order; with `firstOnly`, at most the first.
template <typename I>
std::vector<I*> FindObjects(bool firstOnly) {
    std::vector<I*> found = engine::SceneObject::FindObjectsOfType<I>();
    if (firstOnly && found.size() > 1) found.resize(1);
    return found;
}

}  // namespace Vantorel::Utils::InterfaceHelper
