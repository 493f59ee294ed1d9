#pragma once
// Where a ray first meets drawn geometry: the triangles of renderers' meshes in world space,
// whichever side faces the ray. For checks of what stands in front of what on the screen.
#include "platform/engine.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

#include <cmath>
#include <optional>
#include <vector>

namespace testing_support {

// The distance along `direction` (a unit vector) from `origin` to the nearest triangle of
// `renderers`, or nothing when the ray meets none of them.
inline std::optional<float> NearestMeshHit(const engine::Vector3& origin, const engine::Vector3& direction,
                                           const std::vector<engine::Renderer*>& renderers) {
    std::optional<float> nearest;
    for (const engine::Renderer* renderer : renderers) {
        const auto mesh = renderer->drawnMesh();
        if (!mesh) continue;
        const engine::Matrix4x4& toWorld = renderer->transform().localToWorldMatrix();
        std::vector<engine::Vector3> world;
        world.reserve(mesh->vertices.size());
        for (const engine::Vector3& v : mesh->vertices) world.emplace_back(toWorld * engine::Vector4(v, 1.f));
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const engine::Vector3& a = world[mesh->indices[i]];
            const engine::Vector3 ab = world[mesh->indices[i + 1]] - a, ac = world[mesh->indices[i + 2]] - a;
            const engine::Vector3 p = glm::cross(direction, ac);
            const float det = glm::dot(ab, p);
            if (std::fabs(det) < 1e-12f) continue;
            const engine::Vector3 s = origin - a;
            const float u = glm::dot(s, p) / det;
            if (u < 0.f || u > 1.f) continue;
            const engine::Vector3 q = glm::cross(s, ab);
            const float v = glm::dot(direction, q) / det;
            if (v < 0.f || u + v > 1.f) continue;
            const float t = glm::dot(ac, q) / det;
            if (t > 0.f && (!nearest || t < *nearest)) nearest = t;
        }
    }
    return nearest;
}

}  // namespace testing_support
