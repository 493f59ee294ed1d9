#pragma once
// Models: glTF 2.0 files (".glb" binary or ".gltf" text) read into a template of scene
// objects. The node hierarchy keeps the nodes' names (so parts are found by name), each mesh
// primitive becomes a mesh with a lit material (base colour factor and texture, alpha mode,
// emission), and the file's animations become the states of an animator on the root, the
// first one playing from the start and every one looping.
//
// Files are read in the engine's left-handed space: z and the triangle winding are mirrored
// on the way in (GltfSpace), and texture rows and v are turned to start at the bottom.
#include "platform/engine/Math.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

struct ModelPart {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

struct ModelNode {
    std::string name;
    std::vector<int> children;
    Vector3 position{0, 0, 0};
    Quaternion rotation = QuatIdentity();
    Vector3 scale{1, 1, 1};
    std::vector<ModelPart> parts;  // the first on the node's object, others on children "<name>.<i>"
};

class Model {
public:
    // Reads a model file (relative paths go through Resources::FindFile). A file that cannot
    // be used logs one error naming it and what is wrong, and gives a placeholder: a magenta
    // cube named after the file, so a scene still shows where the model belongs. Never null.
    static std::shared_ptr<const Model> Load(std::string_view path);
    // The same from bytes already in memory; `file` names them in the error line and, for a
    // ".gltf", is where relative buffer and image addresses are found.
    static std::shared_ptr<const Model> FromMemory(const std::string& bytes, std::string_view file);

    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    const std::vector<ModelNode>& nodes() const { return nodes_; }
    // Node indices of the root objects (one root node is the instance's root itself).
    const std::vector<int>& roots() const { return roots_; }
    // The animations as an animator controller (null without animations).
    const std::shared_ptr<const AnimatorController>& animations() const { return animations_; }
    int triangleCount() const;

    // Builds the objects under `parent` and returns the root (hooks run when it has finished,
    // as for any template).
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    // The template's builder: creates the objects inside a build already begun (as
    // Resources::Instantiate runs builders) and returns the root.
    SceneObject* BuildObjects() const;

private:
    friend class GltfReader;
    static std::shared_ptr<const Model> Placeholder(std::string_view file);
    SceneObject* BuildNode(int index, Transform* parent) const;

    std::string name_;
    bool placeholder_ = false;
    std::vector<ModelNode> nodes_;
    std::vector<int> roots_;
    std::shared_ptr<const AnimatorController> animations_;
};

// The mirror between glTF's right-handed space and the engine's left-handed one (z flips);
// the same map goes both ways.
namespace GltfSpace {
inline Vector3 Point(const Vector3& p) { return {p.x, p.y, -p.z}; }
inline Quaternion Rotation(const Quaternion& q) { return Quaternion(q.w, -q.x, -q.y, q.z); }
}  // namespace GltfSpace

namespace Resources {
// The model at `path`, read once per engine, and registered as the template at `path` so
// Resources::Instantiate(path) builds it.
std::shared_ptr<const Model> LoadModel(std::string_view path);
}  // namespace Resources

}  // namespace engine
