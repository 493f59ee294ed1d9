/*
 * Converts an ArtModel into the bytes of a binary glTF file and stores them on disk. EncodeGlb
 * fills a tinygltf model with materials, then nodes and their meshes, then animations, while
 * Packer gathers all binary data in one buffer and returns the indices that tie the parts
 * together. Materials and nodes are appended in source order, so their indices in the ArtModel
 * stay valid in the file. Positions, normals and rotations pass through GltfSpace on the way.
 */
#include "tools/art/GlbWriter.h"

#include "platform/engine/model/Model.h"
#include "platform/engine/render/ImageEncoding.h"

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace art {

namespace {

// Appends data to buffer 0 of the model, which the constructor creates. It keeps only a reference,
// so the model must outlive it, and it hands out indices because pointers into the growing vectors
// would not last.
class Packer {
public:
    explicit Packer(tinygltf::Model& m) : m_(m) { m_.buffers.emplace_back(); }

    int View(const void* data, std::size_t size, int target) {
        // Padding comes before the offset is taken, so each view starts on a multiple of four, as
        // four-byte components need: after 10 bytes, two zeros are added and the view starts at
        // 12.
        auto& bytes = m_.buffers[0].data;
        while (bytes.size() % 4) bytes.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = bytes.size();
        view.byteLength = size;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
        m_.bufferViews.push_back(view);
        return static_cast<int>(m_.bufferViews.size()) - 1;
    }

    int Accessor(const void* data, std::size_t count, int type, int componentType, int componentSize, int target) {
        const std::size_t components = static_cast<std::size_t>(tinygltf::GetNumComponentsInType(type));
        tinygltf::Accessor a;
        // For 24 float vectors of three components this is 24 * 3 * 4 = 288 bytes.
        a.bufferView = View(data, count * components * static_cast<std::size_t>(componentSize), target);
        a.count = count;
        a.type = type;
        a.componentType = componentType;
        m_.accessors.push_back(a);
        return static_cast<int>(m_.accessors.size()) - 1;
    }

    // The values are flat, so their number should be a multiple of the type's components: 27
    // floats as VEC3 make 9 elements. A target of 0 serves data that is neither vertices nor
    // indices, such as animation keys.
    int Floats(const std::vector<float>& values, int type, int target = 0) {
        const std::size_t components = static_cast<std::size_t>(tinygltf::GetNumComponentsInType(type));
        return Accessor(values.data(), values.size() / components, type, TINYGLTF_COMPONENT_TYPE_FLOAT, 4, target);
    }

    // The reference holds only until the next accessor is added, which may move the vector's
    // storage.
    tinygltf::Accessor& operator[](int i) { return m_.accessors[i]; }

private:
    tinygltf::Model& m_;
};

int WriteMesh(tinygltf::Model& m, Packer& packer, const engine::Mesh& mesh, const std::string& name, int material) {
    std::vector<float> positions, normals, uvs, colors;
    // The bounds start inside out, so the first point replaces both. They are taken from the
    // converted points because they must match the data stored in the file.
    Vector3 lo(1e30f), hi(-1e30f);
    for (const Vector3& v : mesh.vertices) {
        const Vector3 p = engine::GltfSpace::Point(v);
        positions.insert(positions.end(), {p.x, p.y, p.z});
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    for (const Vector3& v : mesh.normals) {
        const Vector3 n = engine::GltfSpace::Point(v);
        normals.insert(normals.end(), {n.x, n.y, n.z});
    }
    // glTF counts the texture's v coordinate from the top, so 0.25 becomes 0.75.
    for (const engine::Vector2& t : mesh.uv) uvs.insert(uvs.end(), {t.x, 1.f - t.y});
    for (const Color& c : mesh.colors) colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
    std::vector<std::uint32_t> indices = mesh.indices;
    // Moving from a left-handed to a right-handed space reverses the winding, so two corners of
    // each triangle are swapped, for example 0, 1, 2 to 0, 2, 1. Without this the front faces
    // would point inwards.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);

    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.material = material;
    const int position = packer.Floats(positions, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    // glTF requires minimum and maximum on the position accessor, unlike the other attributes.
    packer[position].minValues = {lo.x, lo.y, lo.z};
    packer[position].maxValues = {hi.x, hi.y, hi.z};
    p.attributes["POSITION"] = position;
    // Attributes the mesh lacks are left out, since those of one primitive must all have the same
    // count.
    if (!normals.empty()) p.attributes["NORMAL"] = packer.Floats(normals, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (!uvs.empty()) p.attributes["TEXCOORD_0"] = packer.Floats(uvs, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (!colors.empty()) p.attributes["COLOR_0"] = packer.Floats(colors, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
    p.indices = packer.Accessor(indices.data(), indices.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, 4,
                                TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    tinygltf::Mesh gm;
    gm.name = name;
    gm.primitives.push_back(p);
    m.meshes.push_back(gm);
    return static_cast<int>(m.meshes.size()) - 1;
}

void WriteMaterial(tinygltf::Model& m, Packer& packer, const ArtMaterial& source) {
    tinygltf::Material material;
    material.name = source.name;
    material.pbrMetallicRoughness.baseColorFactor = {source.color.r, source.color.g, source.color.b, source.color.a};
    // The glTF default is 1, fully metallic, so zero has to be set explicitly.
    material.pbrMetallicRoughness.metallicFactor = 0;
    material.pbrMetallicRoughness.roughnessFactor = source.roughness;
    if (!(source.emission == Color::Black())) material.emissiveFactor = {source.emission.r, source.emission.g, source.emission.b};
    material.alphaMode = source.alphaMode == AlphaMode::Blend ? "BLEND" : source.alphaMode == AlphaMode::Mask ? "MASK" : "OPAQUE";
    if (source.texture) {
        const std::vector<std::uint8_t> png = engine::ImageEncoding::EncodeToPNG(*source.texture);
        tinygltf::Image image;
        image.name = source.texture->name();
        image.mimeType = "image/png";
        // The PNG bytes go into the shared buffer, so the file needs no separate image. An image
        // stored this way must state its MIME type.
        image.bufferView = packer.View(png.data(), png.size(), 0);
        m.images.push_back(image);
        tinygltf::Texture texture;
        texture.source = static_cast<int>(m.images.size()) - 1;
        m.textures.push_back(texture);
        material.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(m.textures.size()) - 1;
    }
    m.materials.push_back(material);
}

}  // namespace

std::string EncodeGlb(const ArtModel& model) {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "tidewander-art";
    Packer packer(m);
    for (const ArtMaterial& material : model.materials) WriteMaterial(m, packer, material);

    tinygltf::Scene scene;
    scene.name = model.name;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ArtNode& source = model.nodes[i];
        tinygltf::Node node;
        node.name = source.name;
        const Vector3 p = engine::GltfSpace::Point(source.position);
        const Quaternion q = engine::GltfSpace::Rotation(source.rotation);
        node.translation = {p.x, p.y, p.z};
        node.rotation = {q.x, q.y, q.z, q.w};
        node.scale = {source.scale.x, source.scale.y, source.scale.z};
        if (source.mesh) node.mesh = WriteMesh(m, packer, *source.mesh, source.name, source.material);
        m.nodes.push_back(node);
        // The parent is looked up among the nodes already added, so parents have to come before
        // their children in the source. Nodes without a parent become roots of the scene.
        if (source.parent >= 0) m.nodes[source.parent].children.push_back(static_cast<int>(i));
        else scene.nodes.push_back(static_cast<int>(i));
    }
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    for (const ArtAnimation& source : model.animations) {
        tinygltf::Animation animation;
        animation.name = source.name;
        for (const ArtChannel& c : source.channels) {
            std::vector<float> values;
            for (const Vector4& v : c.values) {
                if (c.path == ChannelPath::Rotation) {
                    // The channel stores x, y, z, w, while the Quaternion constructor takes w
                    // first.
                    const Quaternion q = engine::GltfSpace::Rotation(Quaternion(v.w, v.x, v.y, v.z));
                    values.insert(values.end(), {q.x, q.y, q.z, q.w});
                } else {
                    // Scale factors are passed on unconverted, just as the node's own scale is
                    // above.
                    const Vector3 p = c.path == ChannelPath::Translation ? engine::GltfSpace::Point(Vector3(v)) : Vector3(v);
                    values.insert(values.end(), {p.x, p.y, p.z});
                }
            }
            tinygltf::AnimationSampler sampler;
            sampler.input = packer.Floats(c.times, TINYGLTF_TYPE_SCALAR);
            // glTF requires these bounds on the key times. Taking the first and last key relies on
            // the times being in ascending order and on the channel having at least one key.
            packer[sampler.input].minValues = {c.times.front()};
            packer[sampler.input].maxValues = {c.times.back()};
            sampler.output = packer.Floats(values, c.path == ChannelPath::Rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3);
            sampler.interpolation = "LINEAR";
            animation.samplers.push_back(sampler);
            tinygltf::AnimationChannel channel;
            // Each channel gets its own sampler, so the one just added is the one it refers to.
            channel.sampler = static_cast<int>(animation.samplers.size()) - 1;
            channel.target_node = c.node;
            channel.target_path = c.path == ChannelPath::Rotation ? "rotation" : c.path == ChannelPath::Translation ? "translation" : "scale";
            animation.channels.push_back(channel);
        }
        m.animations.push_back(animation);
    }

    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The last two arguments select compact JSON and the binary container. An empty string tells
    // the caller that writing failed.
    if (!writer.WriteGltfSceneToStream(&m, out, false, true)) return {};
    return std::move(out).str();
}

bool WriteGlb(const ArtModel& model, const std::string& path) {
    const std::string bytes = EncodeGlb(model);
    // Checked before the file is opened, so a failed encoding does not truncate an existing file.
    if (bytes.empty()) return false;
    std::error_code ec;
    // The error code is not examined here: if the folder is still missing, opening the file fails
    // and the result below is false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state remembers a failed open or write, and flushing first brings out errors that
    // buffering would hide until the file is closed.
    return static_cast<bool>(file.flush());
}

}  // namespace art
