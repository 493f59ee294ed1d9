/*
 * Appends parts to an ArtModel and hands back their indices, by which nodes, materials and
 * channels refer to each other.
 */
#include "tools/art/ArtModel.h"

#include <cmath>

namespace art {

int ArtModel::AddMaterial(ArtMaterial material) {
    materials.push_back(std::move(material));
    return static_cast<int>(materials.size()) - 1;
}

int ArtModel::AddNode(std::string name, int parent, const Vector3& position, std::shared_ptr<engine::Mesh> mesh,
                      int material) {
    ArtNode node;
    node.name = std::move(name);
    node.parent = parent;
    node.position = position;
    node.mesh = std::move(mesh);
    node.material = material;
    nodes.push_back(std::move(node));
    return static_cast<int>(nodes.size()) - 1;
}

void ArtModel::AddAnimation(std::string name, std::vector<ArtChannel> channels) {
    animations.push_back({std::move(name), std::move(channels)});
}

int ArtModel::FindNode(std::string_view name) const {
    // If several nodes share a name, the one added first is returned.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

ArtChannel Swing(const ArtModel& model, int node, const Vector3& axis, float degrees, float period, float phase) {
    constexpr int kKeys = 9;
    ArtChannel channel;
    channel.node = node;
    channel.path = ChannelPath::Rotation;
    // The keys contain the full rotation, not an offset, so the node's rest rotation must be set
    // before this call.
    const Quaternion rest = model.nodes[node].rotation;
    for (int k = 0; k < kKeys; ++k) {
        // Nine keys give t = 0, 1/8, ... 1. With 10 degrees and phase 0 the angles run 0, 7.07,
        // 10, 7.07, 0, -7.07, -10, -7.07, 0, so the loop closes.
        const float t = static_cast<float>(k) / (kKeys - 1);
        const float angle = degrees * std::sin(6.2831853f * (t + phase));
        const Quaternion q = engine::Math::AngleAxis(angle, axis) * rest;
        channel.times.push_back(t * period);
        channel.values.emplace_back(q.x, q.y, q.z, q.w);
    }
    return channel;
}

}  // namespace art
