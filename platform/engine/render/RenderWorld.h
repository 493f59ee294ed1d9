#pragma once
// The rendering model's state for the running engine, shared by this folder's sources only.
// It is an engine service: made on first use, gone with the engine, so nothing carries over
// from one engine to the next. While it lives, the engine's render step runs the pipeline.
#include "platform/engine/render/RenderBackend.h"
#include "platform/engine/render/RenderSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Light;
class Material;
class Renderer;

namespace detail {

struct RenderWorld {
    RenderWorld();
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    Engine* engine;  // none for the world used while no engine runs
    std::unique_ptr<RenderBackend> backend;
    std::vector<Renderer*> renderers;  // enabled, in the order they were enabled
    std::vector<Light*> lights;
    RenderSettingsValues settings;
    std::shared_ptr<Material> defaultSprite, defaultLine;  // made when first asked for
    std::vector<std::string> pendingScreenshots;  // files to write after this frame's views
};

// The running engine's state (a detached one when no engine runs).
RenderWorld& World();

}  // namespace detail
}  // namespace engine
