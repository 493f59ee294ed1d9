/*
 * Builds render meshes by sweeping elliptical rings along a curved spine. Loft has Resample spread
 * the given sections into evenly stepped rings, lays a grid of points over them, sums normals on
 * that grid, and then copies it into vertices with the seam column doubled and joins them with
 * triangles. Ellipsoid sends its own sections down the same path, Merge joins finished meshes, and
 * Countershade makes a colour function for LoftStyle. Nothing is kept between calls.
 */
#include "tools/art/Loft.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {

using engine::Color;
using engine::Vector3;

namespace {

constexpr float kTau = 6.2831853f;

// Cubic that starts at p1 when t is 0 and reaches p2 when t is 1; p0 and p3 only shape the slopes.
// It serves floats and vectors alike.
template <typename T>
T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

// Each span between sections gets an equal share of the rings, whatever its length. `rings` must
// be at least 2 for the division. With 5 sections and 16 rings, ring 15 gives x = 4, so i is held
// at 3 and t becomes 1, landing on the last section.
std::vector<Section> Resample(const std::vector<Section>& s, int rings) {
    std::vector<Section> out;
    const int spans = static_cast<int>(s.size()) - 1;
    for (int r = 0; r < rings; ++r) {
        const float x = static_cast<float>(r) / static_cast<float>(rings - 1) * static_cast<float>(spans);
        const int i = std::min(static_cast<int>(x), spans - 1);
        const float t = x - static_cast<float>(i);
        const Section& a = s[std::max(i - 1, 0)];
        const Section& b = s[i];
        const Section& c = s[i + 1];
        const Section& d = s[std::min(i + 2, spans)];
        Section q;
        q.center = CatmullRom(a.center, b.center, c.center, d.center, t);
        // The cubic can swing below zero where sizes drop sharply to a closed end, and a negative
        // extent would turn the ring inside out.
        q.side = std::max(CatmullRom(a.side, b.side, c.side, d.side, t), 0.f);
        q.top = std::max(CatmullRom(a.top, b.top, c.top, d.top, t), 0.f);
        q.bottom = std::max(CatmullRom(a.bottom, b.bottom, c.bottom, d.bottom, t), 0.f);
        out.push_back(q);
    }
    return out;
}

}  // namespace

std::shared_ptr<engine::Mesh> Loft(const std::vector<Section>& sections, const LoftStyle& style) {
    auto mesh = std::make_shared<engine::Mesh>();
    if (sections.size() < 2) return mesh;
    const std::vector<Section> rings = Resample(sections, std::max(style.rings, 2));
    const int n = static_cast<int>(rings.size()), m = std::max(style.segments, 3);

    // Positions on a grid (ring i, segment j), with each ring's frame.
    std::vector<Vector3> grid(static_cast<std::size_t>(n * m)), tangents(n);
    std::vector<float> ups(static_cast<std::size_t>(m));
    for (int i = 0; i < n; ++i) {
        Vector3 t = rings[std::min(i + 1, n - 1)].center - rings[std::max(i - 1, 0)].center;
        t = engine::Math::Normalized(t);
        tangents[i] = t;
        // With the spine along +z and the reference +y this gives side +x and up +y. A reference
        // parallel to the spine makes the cross product zero and leaves no frame.
        Vector3 side = engine::Math::Normalized(glm::cross(style.reference, t));
        Vector3 up = glm::cross(t, side);
        for (int j = 0; j < m; ++j) {
            const float a = kTau * static_cast<float>(j) / static_cast<float>(m);
            const float c = std::cos(a), s = std::sin(a);
            ups[j] = s;
            grid[i * m + j] = rings[i].center + side * (c * rings[i].side) + up * (s * (s > 0 ? rings[i].top : rings[i].bottom));
        }
    }
    // Smooth normals: area-weighted face normals summed around each grid point (the seam wraps).
    std::vector<Vector3> normals(grid.size(), Vector3(0));
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j < m; ++j) {
            const int a = i * m + j, b = i * m + (j + 1) % m, c = (i + 1) * m + (j + 1) % m, d = (i + 1) * m + j;
            for (auto [p, q, r] : {std::array{a, b, c}, std::array{a, c, d}}) {
                // The cross product's length is twice the triangle's area, so larger faces weigh
                // more without a separate factor.
                Vector3 f = glm::cross(grid[q] - grid[p], grid[r] - grid[p]);
                normals[p] += f, normals[q] += f, normals[r] += f;
            }
        }
    // The faces' orientation depends on the frame; point the normals away from the spine.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            Vector3& nrm = normals[i * m + j];
            const Vector3 out = grid[i * m + j] - rings[i].center;
            if (glm::dot(out, out) < 1e-12f) {
                nrm = i < n / 2 ? -tangents[i] : tangents[i];  // a closed end faces along the spine
            } else {
                if (glm::dot(nrm, out) < 0) nrm = -nrm;
                nrm = engine::Math::Normalized(nrm);
                if (glm::dot(nrm, nrm) < 0.5f) nrm = engine::Math::Normalized(out);
            }
        }
    // Vertices with the seam doubled so u runs 0..1.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= m; ++j) {
            // Column m repeats the position and normal of column 0 but gets u = 1 instead of 0, so
            // the texture does not run backwards over the last segment.
            const int g = i * m + j % m;
            mesh->vertices.push_back(grid[g]);
            mesh->normals.push_back(normals[g]);
            const float along = static_cast<float>(i) / static_cast<float>(n - 1);
            mesh->uv.emplace_back(static_cast<float>(j) / static_cast<float>(m), along);
            mesh->colors.push_back(style.color(along, ups[j % m]));
        }
    // Vertex rows are m + 1 wide, unlike the grid's m.
    const auto index = [m](int i, int j) { return static_cast<std::uint32_t>(i * (m + 1) + j); };
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j < m; ++j) {
            mesh->indices.insert(mesh->indices.end(), {index(i, j), index(i, j + 1), index(i + 1, j + 1)});
            mesh->indices.insert(mesh->indices.end(), {index(i, j), index(i + 1, j + 1), index(i + 1, j)});
        }
    mesh->FaceTrianglesAlongNormals();
    return mesh;
}

std::shared_ptr<engine::Mesh> Ellipsoid(const Vector3& radii, const Color& color, int segments) {
    std::vector<Section> sections;
    constexpr int kSteps = 8;
    for (int k = 0; k <= kSteps; ++k) {
        const float a = 3.1415927f * static_cast<float>(k) / kSteps;
        const float r = std::sin(a);
        sections.push_back({{0, 0, -radii.z * std::cos(a)}, radii.x * r, radii.y * r, radii.y * r});
    }
    LoftStyle style;
    style.rings = 12;
    style.segments = segments;
    style.color = [color](float, float) { return color; };
    return Loft(sections, style);
}

std::shared_ptr<engine::Mesh> Merge(const MeshParts& parts) {
    auto mesh = std::make_shared<engine::Mesh>();
    for (const auto& [part, offset] : parts) {
        // Taken before this part's vertices go in: after a first part of 100 vertices, index 3 of
        // the next becomes 103.
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const Vector3& v : part->vertices) mesh->vertices.push_back(v + offset);
        mesh->normals.insert(mesh->normals.end(), part->normals.begin(), part->normals.end());
        mesh->uv.insert(mesh->uv.end(), part->uv.begin(), part->uv.end());
        mesh->colors.insert(mesh->colors.end(), part->colors.begin(), part->colors.end());
        for (std::uint32_t i : part->indices) mesh->indices.push_back(base + i);
    }
    mesh->MarkChanged();
    return mesh;
}

std::function<Color(float, float)> Countershade(const Color& dark, const Color& light, float line, float softness) {
    return [=](float, float up) {
        // `softness` is half the width of the blend and must not be zero. With line -0.1 and
        // softness 0.35 the result is fully light up to -0.45, half way at -0.1 and fully dark
        // from 0.25.
        const float t = std::clamp((up - line) / softness * 0.5f + 0.5f, 0.f, 1.f);
        return engine::Math::Lerp(light, dark, t * t * (3 - 2 * t));
    };
}

}  // namespace art
