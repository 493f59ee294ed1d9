// Model files from arbitrary bytes, read as a binary or a text glTF: loaded or refused with a
// placeholder, and what loads keeps every index inside its mesh and every value finite.
#include "fuzz/FuzzSupport.h"
#include "platform/engine.h"
#include "platform/engine/model/Model.h"

#include <cmath>

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet(false);
    static engine::Engine* running = [] {
        engine::EngineConfig config;
        config.persistentDataPath = (fuzzing::RunFolder() / "data").string();
        return new engine::Engine(config);
    }();
    (void)running;
    fuzzing::Bytes bytes(data, size);
    const std::string file = (fuzzing::RunFolder() / (bytes.Byte() % 2 ? "model.glb" : "model.gltf")).string();
    const auto model = engine::Model::FromMemory(bytes.Rest(), file);
    if (!model) std::abort();
    for (const engine::ModelNode& node : model->nodes())
        for (const engine::ModelPart& part : node.parts) {
            const engine::Mesh& mesh = *part.mesh;
            if (mesh.indices.size() % 3 != 0) std::abort();
            for (std::uint32_t i : mesh.indices)
                if (i >= mesh.vertices.size()) std::abort();
            for (const engine::Vector3& v : mesh.vertices)
                if (!Finite(v)) std::abort();
        }
    quiet.Clear();
    return 0;
}
