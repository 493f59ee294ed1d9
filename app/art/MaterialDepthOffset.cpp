/*
 * On enabling, sets the material's render queue to a base queue plus QueueOffset and keeps the
 * material in mat.
 */
#include "app/art/MaterialDepthOffset.h"

#include "platform/engine/render/Renderer.h"

namespace app {

void MaterialDepthOffset::OnEnable() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) return;
    mat = sharedMaterial ? renderer->sharedMaterial() : renderer->material();
    if (!mat) return;
    // The shader's queue is the base where there is a shader, so enabling again does not add the
    // offset twice: 3000 with offset 1 stays 3001.
    const int shaderQueue = mat->shader() ? mat->shader()->renderQueue() : mat->renderQueue();
    mat->SetRenderQueue(shaderQueue + QueueOffset);
}

}  // namespace app
