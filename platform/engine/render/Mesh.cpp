#include "platform/engine/render/Mesh.h"

#include <algorithm>

namespace engine {

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices.front(), vertices.front()};
    for (const Vector3& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    MarkChanged();
}

}  // namespace engine
