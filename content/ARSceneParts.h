#pragma once
// Pieces the AR experience scenes (anatomy, habitat) share: shapes, gaze targets with their
// dwell rings, world labels and the per-mode exit buttons.
#include "platform/engine.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Image.h"

#include <functional>

#include <string>

namespace app {
class ExperienceUIController;
}

namespace content {

// A primitive with its own plain material, placed by its local position and scale.
engine::SceneObject* ColouredShape(engine::PrimitiveType type, const std::string& name, engine::Transform* parent,
                                   const engine::Vector3& position, const engine::Vector3& scale,
                                   const engine::Color& color, const char* shader = "Lit");

// A world-space canvas of `size` units (each `unitSize` metres) that keeps facing the camera.
engine::SceneObject* FacingCanvas(const std::string& name, engine::Transform* parent, const engine::Vector3& position,
                                  engine::Vector2 size, float unitSize);

// A radially filled ring around a gaze target, `diameter` metres across, facing the camera,
// empty and hidden until the target is looked at.
engine::Image* DwellRing(engine::Transform* target, float diameter);

// The experience's exit buttons: in Phone mode a "Back to menu" button in the screen's top-left
// corner calling `returnToMenu`, in Goggles mode the returned gaze target (a red sphere `at`,
// under `gogglesParent`) for the caller's exit button. Both are registered with `controller`.
engine::SceneObject* ExitButtons(app::ExperienceUIController& controller, engine::Transform* root,
                                 engine::Transform* gogglesParent, const engine::Vector3& at, float diameter,
                                 std::function<void()> returnToMenu);

}  // namespace content
