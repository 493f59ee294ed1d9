#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/SceneObject.h"

namespace engine {

Mesh* MeshRenderer::mesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

bool MeshRenderer::HasGeometry() const {
    Mesh* m = mesh();
    return m && !m->indices.empty();
}

}  // namespace engine
