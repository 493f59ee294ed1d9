#pragma once
// Mesh drawing: MeshFilter holds the mesh of an object, MeshRenderer draws it with each of its
// materials in turn, SkinnedMeshRenderer draws its own mesh (posed as authored: the model has
// no bone skinning).
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    // The mesh of the MeshFilter on this object, or none.
    Mesh* mesh() const;
    bool HasGeometry() const override;
    std::shared_ptr<Mesh> drawnMesh() const override;

private:
    const MeshFilter* filter() const;
    mutable Ref<MeshFilter> filter_;  // found once, looked up again once gone
};

class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() : Renderer(Kind::Mesh) {}
    std::shared_ptr<Mesh> sharedMesh;
    bool HasGeometry() const override { return sharedMesh && !sharedMesh->indices.empty(); }
    std::shared_ptr<Mesh> drawnMesh() const override { return sharedMesh; }
};

}  // namespace engine
