/*
 * Builds the primitive shapes as new meshes and wraps them in scene objects. Each builder fills
 * positions, normals and uvs, adds indices, then has the mesh turn its triangles to match the
 * normals, so the normals must be complete before that last step. Nothing is cached: two calls
 * give two independent meshes, and editing one leaves the other alone.
 */
#include "platform/engine/render/PrimitiveMesh.h"

#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Adds a four-cornered face: corners in the order bottom-left, bottom-right, top-left, top-right.
void AddQuad(Mesh& mesh, const Vector3 (&corners)[4], const Vector3& normal) {
    static constexpr Vector2 kUv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Indices count from the vertices already present, so several faces can go into one mesh; the
    // second face of a cube starts at 4.
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uv.push_back(kUv[i]);
    }
    // The two triangles share the diagonal from bottom-left (0) to top-right (3).
    for (std::uint32_t k : {0u, 2u, 3u, 0u, 3u, 1u}) mesh.indices.push_back(base + k);
}

std::shared_ptr<Mesh> MakeSphere(int lon, int lat, bool insideOut, std::string name) {
    // With a single latitude band both pole tests below would skip its triangles and leave the
    // mesh without indices; three longitude segments are the fewest that enclose a volume.
    lon = std::max(lon, 3);
    lat = std::max(lat, 2);
    auto mesh = std::make_shared<Mesh>(std::move(name));
    for (int i = 0; i <= lat; ++i) {
        float theta = Math::kPi * static_cast<float>(i) / static_cast<float>(lat);
        // The loop includes j = lon, which repeats the position of j = 0 so the seam can carry
        // both ends of the u range. A 24 by 16 sphere thus has 25 * 17 = 425 vertices.
        for (int j = 0; j <= lon; ++j) {
            // Seen from inside, the middle of the image (u = 0.5) lies straight ahead (+z).
            float phi = 2.f * Math::kPi * static_cast<float>(j) / static_cast<float>(lon) -
                        (insideOut ? Math::kPi * 0.5f : 0.f);
            // n has unit length, so it serves as the normal as it is and, halved, as the position
            // on a sphere of radius 0.5.
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                      std::sin(theta) * std::sin(phi));
            float u = static_cast<float>(j) / static_cast<float>(lon);
            mesh->vertices.push_back(n * 0.5f);
            mesh->normals.push_back(insideOut ? -n : n);
            // v is 1 at the top pole (i = 0) and 0 at the bottom one.
            mesh->uv.emplace_back(insideOut ? 1.f - u : u,
                                  1.f - static_cast<float>(i) / static_cast<float>(lat));
        }
    }
    // Rows are lon + 1 vertices long because of the repeated seam column; using lon here would
    // shear the whole grid.
    auto at = [lon](int i, int j) { return static_cast<std::uint32_t>(i * (lon + 1) + j); };
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            // The rows at the poles collapse to a point: one triangle per segment there.
            if (i != 0)
                mesh->indices.insert(mesh->indices.end(),
                                     {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            // In the last band both i + 1 corners sit on the bottom pole, so this triangle would
            // have no area. For 24 by 16 that leaves 2 * 24 * 15 = 720 triangles.
            if (i != lat - 1)
                mesh->indices.insert(mesh->indices.end(),
                                     {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    // The index pattern is the same for both kinds of sphere; the negated normals are what turn
    // the triangles inward for the inside-out one.
    mesh->FaceTrianglesAlongNormals();
    return mesh;
}

}  // namespace

namespace PrimitiveMesh {

std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>("Cube");
    const float h = 0.5f;
    // Each face: its normal, and the right and up directions seen from outside.
    const Vector3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    // Faces do not share vertices, since each corner needs a different normal per face: 24
    // vertices and 36 indices in all.
    for (const auto& f : faces) {
        Vector3 n = f[0], r = f[1], u = f[2];
        Vector3 c = n * h;
        // For the first face this gives (-0.5, -0.5, -0.5) as bottom-left and (0.5, 0.5, -0.5) as
        // top-right, in the order AddQuad expects.
        Vector3 corners[4] = {c - r * h - u * h, c + r * h - u * h, c - r * h + u * h,
                              c + r * h + u * h};
        AddQuad(*mesh, corners, n);
    }
    mesh->FaceTrianglesAlongNormals();
    return mesh;
}

std::shared_ptr<Mesh> Sphere(int longitudeSegments, int latitudeSegments) {
    return MakeSphere(longitudeSegments, latitudeSegments, false, "Sphere");
}

std::shared_ptr<Mesh> InsideOutSphere(int longitudeSegments, int latitudeSegments) {
    return MakeSphere(longitudeSegments, latitudeSegments, true, "InsideOutSphere");
}

std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>("Quad");
    Vector3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    AddQuad(*mesh, corners, {0, 0, -1});
    mesh->FaceTrianglesAlongNormals();
    return mesh;
}

std::shared_ptr<Mesh> Plane(int segments) {
    // At least one segment, as the count is a divisor for both the step and the uvs.
    segments = std::max(segments, 1);
    auto mesh = std::make_shared<Mesh>("Plane");
    const float size = 10.f, step = size / static_cast<float>(segments);
    for (int z = 0; z <= segments; ++z)
        for (int x = 0; x <= segments; ++x) {
            // Vertices run from -5 to 5 on x and z; 10 segments make a step of 1 and 11 * 11 = 121
            // vertices.
            mesh->vertices.emplace_back(-size / 2 + step * static_cast<float>(x), 0.f,
                                        -size / 2 + step * static_cast<float>(z));
            mesh->normals.push_back(Vec3::up);
            mesh->uv.emplace_back(static_cast<float>(x) / static_cast<float>(segments),
                                  static_cast<float>(z) / static_cast<float>(segments));
        }
    // Vertices were added row by row along x, so z selects the row of segments + 1 entries.
    auto at = [segments](int x, int z) {
        return static_cast<std::uint32_t>(z * (segments + 1) + x);
    };
    for (int z = 0; z < segments; ++z)
        for (int x = 0; x < segments; ++x)
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1),
                                                       at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    mesh->FaceTrianglesAlongNormals();
    return mesh;
}

std::shared_ptr<Mesh> Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::InsideOutSphere:
            return InsideOutSphere();
        case PrimitiveType::Quad:
            return Quad();
        case PrimitiveType::Plane:
            return Plane();
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return nullptr;
}

SceneObject* CreateObject(PrimitiveType type, std::string name, Transform* parent) {
    // name is moved from here, so the material below takes its name from the object instead.
    SceneObject* o = SceneObject::Create(std::move(name), parent);
    o->AddConfigured<MeshFilter>([type](MeshFilter& f) { f.mesh = Create(type); });
    o->AddConfigured<MeshRenderer>(
        [&o](MeshRenderer& r) { r.SetSharedMaterial(Material::Create("Lit", o->name())); });
    if (type == PrimitiveType::Cube) o->AddComponent<BoxCollider>();
    if (type == PrimitiveType::Sphere) o->AddComponent<SphereCollider>();
    return o;
}

}  // namespace PrimitiveMesh
}  // namespace engine
