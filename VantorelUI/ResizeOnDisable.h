#pragma once
// Puts its object back to a set scale whenever it is disabled, so an interrupted scale
// animation does not leave it shrunk.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Vantorel::UI {

class ResizeOnDisable : public engine::Component {
public:
    engine::Vector3 returnToSize{1, 1, 1};

    void OnDisable() override;
};

}  // namespace Vantorel::UI
