#pragma once
// Writes an ArtModel as a glTF 2.0 binary (".glb") through tinygltf: one buffer, positions
// with their bounds, normals, uv, vertex colours, unsigned 32-bit indices, lit materials with
// PNG textures inside the file, and the node animations.
#include "tools/art/ArtModel.h"

#include <string>

namespace art {

// The file's bytes; empty when tinygltf cannot serialise the model.
std::string EncodeGlb(const ArtModel& model);
// Writes the file (making its folder); false when it cannot.
bool WriteGlb(const ArtModel& model, const std::string& path);

}  // namespace art
