#pragma once
// Pieces the experience scenes share: shapes, gaze targets with their
// dwell rings, world labels and the per-mode exit buttons.
#include "platform/engine.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Image.h"

#include <functional>

#include <string>

namespace app {
class ExperienceUIController;
}  // namespace app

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

// The frame of an AR experience scene: its root (inactive until the builder ends), the camera
// socket, the socket the cube target is put under while open, and a light.
struct ARSceneFrame {
    engine::SceneObject* root;
    engine::SceneObject* cameraSocket;
    engine::SceneObject* arTargetSocket;
};
ARSceneFrame BuildARSceneFrame(const std::string& name, const engine::Color& light);

// The experience's exit buttons under `root`, one per control type, with their controller: in
// Phone mode a "Back to menu" button in the screen's top-left corner calling `returnToMenu`, in
// Goggles mode a red sphere `at` under `gogglesParent` carrying the dwell button `ExitButton`.
struct ExitButtonSet {
    app::ExperienceUIController* controller;
    engine::SceneObject* gogglesTarget;
};
ExitButtonSet ExitButtons(engine::Transform* root, engine::Transform* gogglesParent, const engine::Vector3& at,
                          std::function<void()> returnToMenu);
template <typename ExitButton>
ExitButton* AddExitDwell(const ExitButtonSet& exits) {
    engine::Image* ring = DwellRing(&exits.gogglesTarget->transform(), 0.045f);
    return exits.gogglesTarget->AddConfigured<ExitButton>([&](ExitButton& e) {
        e.loadTime = 1.5f;
        e.loadingImage = ring;
    });
}

}  // namespace content
