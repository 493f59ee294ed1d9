#pragma once
// A polyline drawn as a camera-facing strip: points in world space or in the object's local
// space, colour and width interpolated from start to end.
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer();

    bool useWorldSpace = true;
    bool loop = false;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;
    float endWidth = 0.1f;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin, or drops points from the end.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (GetPosition gives zero).
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

    // The points in world space, whichever space they are kept in.
    std::vector<Vector3> WorldPositions() const;
    // Width and colour at a fraction of the line (0 start, 1 end).
    float WidthAt(float t) const { return Math::Lerp(startWidth, endWidth, t); }
    Color ColorAt(float t) const { return Math::Lerp(startColor, endColor, t); }

    // The strip in world space, turned to face `viewPosition`: two vertices a point (a closing
    // pair repeats the first point when looping), width and colour along the line's length,
    // u running 0 to 1 along it and v across. Empty below two points.
    void BuildMesh(const Vector3& viewPosition, Mesh& out) const;

    bool HasGeometry() const override { return positions_.size() >= 2; }

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
