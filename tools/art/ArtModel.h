#pragma once
// A model as the art generator builds it, in the engine's space (left-handed, y up, z
// forward): named nodes with meshes and materials, and key-framed node animations.
// GlbWriter turns it into a glTF 2.0 binary file.
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace art {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

enum class AlphaMode { Opaque, Mask, Blend };

struct ArtMaterial {
    std::string name;
    Color color = Color::White();  // multiplies the vertex colours
    float roughness = 0.6f;
    Color emission = Color::Black();  // light it gives off whatever shines on it
    AlphaMode alphaMode = AlphaMode::Opaque;
    std::shared_ptr<engine::Texture2D> texture;  // written into the file as a PNG
};

struct ArtNode {
    std::string name;
    int parent = -1;
    Vector3 position{0, 0, 0};
    Quaternion rotation = engine::QuatIdentity();
    Vector3 scale{1, 1, 1};
    std::shared_ptr<engine::Mesh> mesh;
    int material = -1;
};

enum class ChannelPath { Translation, Rotation, Scale };

struct ArtChannel {
    int node = 0;
    ChannelPath path = ChannelPath::Rotation;
    std::vector<float> times;
    std::vector<Vector4> values;  // xyz for translation and scale, xyzw for rotations
};

struct ArtAnimation {
    std::string name;
    std::vector<ArtChannel> channels;
};

struct ArtModel {
    std::string name;
    std::vector<ArtNode> nodes;  // parents before their children
    std::vector<ArtMaterial> materials;
    std::vector<ArtAnimation> animations;

    int AddMaterial(ArtMaterial material);
    // A node under `parent` (-1: a root) at `position`; returns its index.
    int AddNode(std::string name, int parent, const Vector3& position, std::shared_ptr<engine::Mesh> mesh = nullptr,
                int material = -1);
    int FindNode(std::string_view name) const;  // -1 when absent
    void AddAnimation(std::string name, std::vector<ArtChannel> channels);
};

// A looping swing of `node` about `axis` through +degrees and -degrees over `period` seconds,
// starting at `phase` (0..1 of the period) and ending where it started.
ArtChannel Swing(const ArtModel& model, int node, const Vector3& axis, float degrees, float period, float phase = 0);

}  // namespace art
