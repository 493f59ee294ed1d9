#pragma once
// The render step of the running engine: once a frame (Engine::onRender) every enabled
// camera is drawn through the backend, cameras with a target texture first, each group in
// depth order. For each camera: Camera::onPreRender, the before-render notification of every
// renderer it sees, the view to the backend, the after-render notifications,
// Camera::onPostRender. The step joins an engine's frame as soon as anything of the
// rendering model is used with it (a renderer or light enabled, a backend set, a capture).
#include "platform/engine/render/RenderBackend.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class Renderer;

namespace RenderPipeline {
// Puts `backend` in charge for the running engine; none restores the null backend.
void SetBackend(std::unique_ptr<RenderBackend> backend);
RenderBackend& backend();

// Draws every enabled camera (what the render step runs).
void RenderFrame();
// Draws one camera now into its target texture or the screen, enabled or not (its object
// may even be inactive, as for a capture camera switched on just for one shot).
void RenderCamera(Camera& camera);

// Enabled renderers of the running engine, in the order they were enabled.
const std::vector<Renderer*>& renderers();
}  // namespace RenderPipeline

}  // namespace engine
