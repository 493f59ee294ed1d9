/*
 * Pointer down and up only set a flag, and OnFrame does the turning while it is set. Scaling by
 * frame time keeps the speed independent of frame rate: 5 * 2 gives 10 degrees per second, or 0.2
 * in a 0.02 second frame.
 */
#include "VantorelUI/RotateButton.h"

#include "platform/engine/Time.h"

namespace Vantorel::UI {

void RotateButton::OnPointerDown(engine::PointerEventData&) { rotate = true; }

void RotateButton::OnPointerUp(engine::PointerEventData&) { rotate = false; }

void RotateButton::OnFrame() {
    if (!rotate || !rotationObject) return;
    rotationObject->transform().Rotate({0, rotateDirection * rotationSpeed * engine::Time::deltaTime(), 0});
}

}  // namespace Vantorel::UI
