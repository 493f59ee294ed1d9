#pragma once
// Smooth surfaces lofted through elliptical cross-sections along a spine: bodies, fins,
// flukes, kelp blades. Sections are given sparsely and resampled along a Catmull-Rom curve,
// so a dozen numbers make a smooth shape.
#include "platform/engine/Math.h"
#include "platform/engine/render/Mesh.h"

#include <functional>
#include <memory>
#include <vector>

namespace art {

struct Section {
    engine::Vector3 center;
    float side = 0;    // half extent across the spine, along the frame's side axis
    float top = 0;     // extent along the frame's up axis above the spine
    float bottom = 0;  // and below it
};

struct LoftStyle {
    int rings = 32;     // sections after resampling
    int segments = 20;  // vertices around each section
    // Which way "up" is for the sections' frames; must not run along the spine.
    engine::Vector3 reference{0, 1, 0};
    // The colour at `along` (0 at the first section, 1 at the last) and `up` (-1 under the
    // spine, 1 over it).
    std::function<engine::Color(float along, float up)> color = [](float, float) { return engine::Color::White(); };
};

// The surface through `sections` (at least two), smooth-shaded, with uv running around (u)
// and along (v) it. Sections of zero size close the ends.
std::shared_ptr<engine::Mesh> Loft(const std::vector<Section>& sections, const LoftStyle& style);

// An ellipsoid of the given half extents, coloured by `color`.
std::shared_ptr<engine::Mesh> Ellipsoid(const engine::Vector3& radii, const engine::Color& color, int segments = 12);

// Meshes, each with the offset it is moved by.
using MeshParts = std::vector<std::pair<std::shared_ptr<engine::Mesh>, engine::Vector3>>;
// One mesh holding all of `parts`, each moved by its offset.
std::shared_ptr<engine::Mesh> Merge(const MeshParts& parts);

// A colour between `dark` over the spine and `light` under it, switching near `line` (-1..1).
std::function<engine::Color(float, float)> Countershade(const engine::Color& dark, const engine::Color& light,
                                                        float line = -0.1f, float softness = 0.35f);

}  // namespace art
