/*
 * Computes bounds, empties the arrays and fixes triangle winding; the two that edit the arrays
 * also raise the version.
 */
#include "platform/engine/render/Mesh.h"

#include <algorithm>

namespace engine {

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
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

void Mesh::FaceTrianglesAlongNormals() {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // For (0,0,0), (0,1,0), (1,1,0) the cross product is (0,0,-1): normals along -z keep the
        // order, +z swaps the last two.
        Vector3 facing = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        Vector3 normal = normals[a] + normals[b] + normals[c];
        if (glm::dot(facing, normal) < 0) std::swap(indices[i + 1], indices[i + 2]);
    }
    MarkChanged();
}

}  // namespace engine
