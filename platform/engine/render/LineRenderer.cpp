#include "platform/engine/render/LineRenderer.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace engine {

LineRenderer::LineRenderer() {
    SetSharedMaterial(Material::DefaultLine());
}

void LineRenderer::SetPositionCount(int count) {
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

}  // namespace engine
