#pragma once
// A persistent identifier that a scene builder gives an object, so that a reference stored in
// another scene can find the object once both are loaded. Registered while the object lives
// (from its first activation on).
#include "platform/engine.h"

#include <string>
#include <string_view>

namespace Vantorel::Utils {

class PersistentId : public engine::Component {
public:
    std::string guid;  // set by the scene

    // The live object registered under `guid`, or empty.
    static engine::SceneObject* Find(std::string_view guid);

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Vantorel::Utils
