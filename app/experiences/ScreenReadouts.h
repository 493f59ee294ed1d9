#pragma once
// Interface elements driven by objects in the scene.
#include "platform/engine.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

namespace app {

// Keeps `healthBar` over the screen point where the main camera sees `objectToFollow`.
class PlaceUIElementsAtWorldPosition : public engine::Component {
public:
    engine::Ref<engine::InterfaceRect> canvasRectT;
    engine::Ref<engine::InterfaceRect> healthBar;
    engine::Ref<engine::SceneObject> objectToFollow;
    void OnFrame() override;
};

// Shows the local Euler angles of `transformToObserve` in its own text, as "(x.x, y.y, z.z)".
class RotationObserver : public engine::Component {
public:
    engine::Ref<engine::SceneObject> transformToObserve;
    engine::Ref<engine::Text> displayText;
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace app
