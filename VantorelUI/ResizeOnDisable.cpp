/*
 * Disabling the object writes returnToSize straight to its local scale.
 */
#include "VantorelUI/ResizeOnDisable.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void ResizeOnDisable::OnDisable() { transform().SetLocalScale(returnToSize); }

}  // namespace Vantorel::UI
