/*
 * Checks the generated primitive meshes and the scene objects built from them. One parameterized
 * test runs once for each shape in the table, comparing array sizes, winding, normals and bounds
 * with that row. Separate tests cover what the table cannot express: the direction of the quad,
 * the vertex layout of the cube, and the components an object gets.
 */
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    Vector3 min, max;
    // Read only for the two spheres; the other rows leave it false.
    bool normalsInward;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PrimitiveCase. It makes failures show the name instead of raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderPrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(RenderPrimitiveMeshTest, ArraysAgreeTrianglesFaceTheirNormalsAndBoundsFit) {
    const PrimitiveCase& c = GetParam();
    auto mesh = PrimitiveMesh::Create(c.type);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name(), c.name);
    ASSERT_GT(mesh->vertexCount(), 0);
    EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    // Stops at the first bad index, because the loop below uses the indices without checking them.
    for (std::uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], d = mesh->indices[t + 2];
        // The cross product of two edges points to the side given by the winding order. It must
        // agree with the sum of the three vertex normals. A triangle without area gives a zero
        // vector, so it fails here as well.
        Vector3 facing = glm::cross(mesh->vertices[b] - mesh->vertices[a],
                                    mesh->vertices[d] - mesh->vertices[a]);
        ASSERT_GT(glm::dot(facing, mesh->normals[a] + mesh->normals[b] + mesh->normals[d]), 0.f)
            << "triangle " << t / 3;
    }
    for (std::size_t v = 0; v < mesh->vertices.size(); ++v) {
        EXPECT_NEAR(glm::length(mesh->normals[v]), 1.f, 1e-4f);
        // A sphere is centred on the origin, so a position is also the outward direction and the
        // sign of the dot product tells where the normal points. On the flat shapes through the
        // origin the product is 0 and would say nothing.
        if (c.type == PrimitiveType::Sphere || c.type == PrimitiveType::InsideOutSphere) {
            float outward = glm::dot(mesh->normals[v], mesh->vertices[v]);
            EXPECT_EQ(outward < 0, c.normalsInward) << "vertex " << v;
        }
    }
    Bounds b = mesh->bounds();
    EXPECT_TRUE(Math::ApproxEqual(b.min, c.min)) << b.min.x << "," << b.min.y << "," << b.min.z;
    EXPECT_TRUE(Math::ApproxEqual(b.max, c.max)) << b.max.x << "," << b.max.y << "," << b.max.z;
}

// The name in each row is both the expected mesh name and the suffix of the test name, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    RenderPrimitives, RenderPrimitiveMeshTest,
    ::testing::Values(
        PrimitiveCase{PrimitiveType::Cube, "Cube", {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, false},
        PrimitiveCase{PrimitiveType::Sphere, "Sphere", {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, false},
        PrimitiveCase{PrimitiveType::InsideOutSphere,
                      "InsideOutSphere",
                      {-.5f, -.5f, -.5f},
                      {.5f, .5f, .5f},
                      true},
        PrimitiveCase{PrimitiveType::Quad, "Quad", {-.5f, -.5f, 0}, {.5f, .5f, 0}, false},
        PrimitiveCase{PrimitiveType::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderPrimitiveMeshShape, QuadFacesACameraLookingAlongZAndCubeHasSixFlatFaces) {
    auto quad = PrimitiveMesh::Quad();
    // A camera looking along +z sees the side whose normal points back towards it.
    for (const Vector3& n : quad->normals) EXPECT_TRUE(Math::ApproxEqual(n, Vec3::back));
    auto cube = PrimitiveMesh::Cube();
    // Six faces with four vertices of their own make 24. Eight shared corners could not carry a
    // flat normal per face. Two triangles per face make 12.
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(cube->triangleCount(), 12);
}

class RenderPrimitiveObjectTest : public testing_support::EngineTest {};

TEST_F(RenderPrimitiveObjectTest, PrimitiveObjectHasMeshRendererWithOwnLitMaterialAndCollider) {
    SceneObject* cube = PrimitiveMesh::CreateObject(PrimitiveType::Cube, "box");
    SceneObject* quad = PrimitiveMesh::CreateObject(PrimitiveType::Quad, "screen");
    auto* r = cube->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->HasGeometry());
    EXPECT_EQ(r->mesh()->name(), "Cube");
    EXPECT_EQ(r->sharedMaterial()->shader()->name(), "Lit");
    // Two objects must not share their first material, or recolouring one through sharedMaterial()
    // would recolour the other.
    EXPECT_NE(r->sharedMaterial(), quad->GetComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_TRUE(cube->GetComponent<BoxCollider>());
    EXPECT_TRUE(
        PrimitiveMesh::CreateObject(PrimitiveType::Sphere, "ball")->GetComponent<SphereCollider>());
    // The quad gets no collider of any kind, unlike the cube and the sphere.
    EXPECT_FALSE(quad->GetComponent<Collider>());
}

}  // namespace
