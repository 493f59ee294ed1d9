/*
 * Keeps a list of points and turns it into a triangle strip that faces a given viewpoint.
 * BuildMesh first takes the points to world space, then measures the distance along them, and from
 * that fraction picks width, colour and u for each pair of vertices.
 */
#include "platform/engine/render/LineRenderer.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace engine {

LineRenderer::LineRenderer() : Renderer(Kind::Line) {
    SetSharedMaterial(Material::DefaultLine());
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count is treated as 0; points that remain keep their values.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3::zero);
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3::zero;
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    const Transform& t = transform();
    for (const Vector3& p : positions_) out.push_back(t.TransformPoint(p));
    return out;
}

void LineRenderer::BuildMesh(const Vector3& viewPosition, Mesh& out) const {
    out.Clear();
    if (!HasGeometry()) return;
    std::vector<Vector3> points = WorldPositions();
    // The repeated first point adds the closing segment and gives it its own vertices, with t = 1
    // where the start has t = 0.
    if (loop) points.push_back(points.front());
    std::vector<float> along(points.size(), 0.f);
    // Running length: points at x = 0, 1 and 4 give 0, 1 and 4, hence t = 0, 0.25 and 1.
    for (std::size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    const float total = along.back();
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The tangent runs from the previous point to the next; at either end the missing
        // neighbour is replaced by the point itself.
        const Vector3& p = points[i];
        Vector3 tangent =
            Math::Normalized(points[std::min(i + 1, last)] - points[i > 0 ? i - 1 : 0]);
        Vector3 toView = Math::Normalized(viewPosition - p);
        Vector3 side = Math::Normalized(glm::cross(tangent, toView));
        // Looking straight along the line: any side will do, pick one across world up.
        if (side == Vec3::zero) side = Math::Normalized(glm::cross(tangent, Vec3::up));
        if (side == Vec3::zero) side = Vec3::right;
        // When all points coincide the length is 0, so the index gives the fraction instead. last
        // is at least 1, since HasGeometry demands two points.
        float t = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(last);
        Vector3 half = side * (WidthAt(t) * 0.5f);
        Vector3 normal = toView == Vec3::zero ? Vec3::back : toView;
        out.vertices.insert(out.vertices.end(), {p - half, p + half});
        out.normals.insert(out.normals.end(), {normal, normal});
        out.uv.insert(out.uv.end(), {{t, 0.f}, {t, 1.f}});
        out.colors.insert(out.colors.end(), {ColorAt(t), ColorAt(t)});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(last); ++i) {
        std::uint32_t a = 2 * i;
        // Point i owns vertices 2i and 2i + 1, so the first segment yields triangles 0, 2, 3 and
        // 0, 3, 1.
        out.indices.insert(out.indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    out.FaceTrianglesAlongNormals();
}

}  // namespace engine
