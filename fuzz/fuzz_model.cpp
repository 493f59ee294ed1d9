// Model files from arbitrary bytes, read as a binary or a text glTF: loaded or refused with a
// placeholder, and what loads keeps every index inside its mesh and every value finite.
#include "fuzz/FuzzEngine.h"
#include "platform/engine/model/Model.h"

#include <cmath>

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::RunningEngine();
    fuzzing::Bytes bytes(data, size);
    const std::string file = (fuzzing::RunFolder() / (bytes.Byte() % 2 ? "model.glb" : "model.gltf")).string();
    const auto model = engine::Model::FromMemory(bytes.Rest(), file);
    if (!model) fuzzing::Fail("no model, not even the placeholder");
    for (const engine::ModelNode& node : model->nodes())
        for (const engine::ModelPart& part : node.parts) {
            const engine::Mesh& mesh = *part.mesh;
            if (mesh.indices.size() % 3 != 0) fuzzing::Fail("indices that are not whole triangles");
            for (std::uint32_t i : mesh.indices)
                if (i >= mesh.vertices.size()) fuzzing::Fail("an index past the mesh's vertices");
            for (const engine::Vector3& v : mesh.vertices)
                if (!Finite(v)) fuzzing::Fail("a vertex that is not finite");
        }
    fuzzing::QuietLog().Clear();
    return 0;
}
