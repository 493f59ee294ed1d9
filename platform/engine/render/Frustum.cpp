#include "platform/engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Matrix4x4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w; each bound is a plane on the rows.
    const Vector4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int axis = 0; axis < 3; ++axis) {
        planes_[static_cast<std::size_t>(axis * 2)] = row[3] + row[axis];
        planes_[static_cast<std::size_t>(axis * 2 + 1)] = row[3] - row[axis];
    }
}

bool Frustum::Intersects(const Bounds& bounds) const {
    const Vector3 centre = bounds.center(), extent = bounds.size() * 0.5f;
    for (const Vector4& p : planes_) {
        const Vector3 n(p);
        // The box's corner furthest along the normal, measured against the plane; a NaN
        // anywhere fails the comparison and keeps the box.
        const float furthest = glm::dot(n, centre) + glm::dot(glm::abs(n), extent) + p.w;
        if (furthest < 0.f) return false;
    }
    return true;
}

}  // namespace engine
