#pragma once
#include "platform/engine.h"

namespace Vantorel::Utils::TransformExtensions {

// Local position zero, local rotation identity, local scale one.
void Identity(engine::Transform& transform);

}  // namespace Vantorel::Utils::TransformExtensions
