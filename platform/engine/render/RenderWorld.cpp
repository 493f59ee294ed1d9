/*
 * Creates the per-engine rendering state and ties the render step to its lifetime.
 */
#include "platform/engine/render/RenderWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/NullRenderBackend.h"
#include "platform/engine/render/RenderPipeline.h"

namespace engine::detail {

RenderWorld::RenderWorld()
    : engine(Engine::TryCurrent()), backend(std::make_unique<NullRenderBackend>()) {
    // `this` is the subscription's key, and the destructor removes it by the same key, so the step
    // cannot outlive this state.
    if (engine) engine->onRender().Add(this, [] { RenderPipeline::RenderFrame(); });
}

RenderWorld::~RenderWorld() {
    if (engine) engine->onRender().Remove(this);
}

RenderWorld& World() {
    if (Engine* e = Engine::TryCurrent()) return e->service<RenderWorld>();
    static RenderWorld detached;
    return detached;
}

}  // namespace engine::detail
