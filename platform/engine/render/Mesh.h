#pragma once
// Triangle meshes: parallel vertex, normal, uv and colour arrays and an index list, three
// indices a triangle, clockwise seen from the side the normals face.
#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // empty: white
    std::vector<std::uint32_t> indices;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Local bounds of the vertices (empty at the origin for an empty mesh).
    Bounds bounds() const;
    // Empties every array.
    void Clear();
    // Reorders each triangle to run clockwise seen from the side its vertices' normals face.
    void FaceTrianglesAlongNormals();
    // Grows every time the arrays change through the model, so a backend knows when to
    // upload again; call it after editing the arrays directly.
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    std::string name_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
