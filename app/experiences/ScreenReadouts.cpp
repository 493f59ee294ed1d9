/*
 * Refreshes interface elements each frame from scene objects, skipping the frame if a reference is
 * absent.
 */
#include "app/experiences/ScreenReadouts.h"

#include "platform/engine/Camera.h"

#include <fmt/format.h>

using namespace engine;

namespace app {

void PlaceUIElementsAtWorldPosition::OnFrame() {
    Camera* camera = Camera::main();
    if (!camera || !canvasRectT || !healthBar || !objectToFollow) return;
    const Vector3 screen = camera->WorldToScreenPoint(objectToFollow->transform().position());
    // Shifts the origin from the canvas corner to its middle: on a 1920 by 1080 canvas, (1000,
    // 600) becomes (40, 60).
    healthBar->SetAnchoredPosition(Vector2(screen.x, screen.y) - canvasRectT->size() * 0.5f);
}

void RotationObserver::OnCreate() {
    if (!displayText) displayText = GetComponent<Text>();
}

void RotationObserver::OnFrame() {
    if (!transformToObserve || !displayText) return;
    const Vector3 e = transformToObserve->transform().localEulerAngles();
    displayText->text = fmt::format("({:.1f}, {:.1f}, {:.1f})", e.x, e.y, e.z);
}

}  // namespace app
