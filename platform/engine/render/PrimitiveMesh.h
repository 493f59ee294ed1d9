#pragma once
// The built-in meshes, and scene objects made of one (mesh, renderer with a new "Lit"
// material, and a collider for the cube and sphere). Sizes are one unit: the cube and sphere
// are centred on the origin; the quad stands in the xy plane facing -z (towards a camera
// looking along +z); the plane lies in the xz plane, 10 by 10 units, facing up.
#include "platform/engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {

class SceneObject;
class Transform;

enum class PrimitiveType { Cube, Sphere, InsideOutSphere, Quad, Plane };

namespace PrimitiveMesh {
std::shared_ptr<Mesh> Cube();
// A latitude-longitude sphere of diameter 1.
std::shared_ptr<Mesh> Sphere(int longitudeSegments = 24, int latitudeSegments = 16);
// The same sphere seen from inside: normals point to the centre, and u runs the other way so
// an equirectangular image reads unmirrored from within (360-degree video).
std::shared_ptr<Mesh> InsideOutSphere(int longitudeSegments = 48, int latitudeSegments = 24);
std::shared_ptr<Mesh> Quad();
std::shared_ptr<Mesh> Plane(int segments = 10);
std::shared_ptr<Mesh> Create(PrimitiveType type);

// An object named `name` with a MeshFilter and a MeshRenderer showing the primitive.
SceneObject* CreateObject(PrimitiveType type, std::string name, Transform* parent = nullptr);
}  // namespace PrimitiveMesh

}  // namespace engine
