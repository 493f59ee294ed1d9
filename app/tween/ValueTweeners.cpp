/*
 * Colour steps ignore amountToTransition, so altered ends show at the next step.
 */
#include "app/tween/ValueTweeners.h"

namespace app {

void ColorTweener::OnTweenUpdate() {
    current = GetDataForCurveFactor();
    OnValueSet(current);
}

}  // namespace app
