/*
 * Finds the mesh through the object's MeshFilter, caching that filter; the mesh itself is read
 * from it each time, so swapping the filter's mesh takes effect at once.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/SceneObject.h"

namespace engine {

const MeshFilter* MeshRenderer::filter() const {
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_.get();
}

Mesh* MeshRenderer::mesh() const {
    const MeshFilter* f = filter();
    return f ? f->mesh.get() : nullptr;
}

std::shared_ptr<Mesh> MeshRenderer::drawnMesh() const {
    const MeshFilter* f = filter();
    return f ? f->mesh : nullptr;
}

bool MeshRenderer::HasGeometry() const {
    Mesh* m = mesh();
    return m && !m->indices.empty();
}

}  // namespace engine
