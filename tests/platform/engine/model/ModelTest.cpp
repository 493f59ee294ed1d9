/*
 * Sends models through encoding and loading and checks what comes back: node paths, geometry,
 * materials, animation, caching and the errors for damaged input. Some tests encode generated art
 * models and compare the loaded result with its source. Others build small glTF files by hand,
 * with Triangle for text and SmallMeshIn plus Glb for binary, so that single bytes or JSON fields
 * can be altered. Where a load may fail, the log captured around it and the placeholder flag tell
 * success from refusal. The fixture's temporary folder doubles as the content path for loads by
 * resource path.
 */
#include "platform/engine/animation/Animator.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"
#include "tools/art/GlbWriter.h"
#include "tools/art/Models.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <map>

using namespace engine;

namespace {

// Encodes three bytes as four digits of six bits, and pads a tail of one or two bytes with '='.
// The single byte 0x41 gives the digits 16 and 16, so "QQ=="; empty input gives an empty string.
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for input shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // char may be signed, so without the casts a byte from 0x80 up would set the higher bits
        // as well.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += digits[(v >> (6 * k)) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A one-triangle text glTF with its buffer inline: three positions, then three 16-bit indices.
nlohmann::json Triangle(std::array<std::uint16_t, 3> indices = {0, 1, 2}, float x = 0.f) {
    std::string buffer;
    const float positions[9] = {x, 0, 0, 1, 0, 0, 0, 1, 0};
    buffer.append(reinterpret_cast<const char*>(positions), sizeof positions);
    // Six bytes of indices follow the 36 of positions; the offsets and the total of 42 in the JSON
    // below are written out by hand and must change with them.
    buffer.append(reinterpret_cast<const char*>(indices.data()), 6);
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "Fin"}, {"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}}}}}}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}}, {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
        {"buffers", {{{"byteLength", 42}, {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}}},
    };
}

// A ".glb" of the JSON `text` and, when there is one, the binary chunk `bin` (both padded as
// the format wants).
std::string GlbOfText(std::string text, std::string bin, bool withBin = true) {
    while (text.size() % 4) text += ' ';
    while (bin.size() % 4) bin += '\0';
    // Padding is done before this point because the lengths written next must include it.
    std::string out = "glTF";
    auto word = [&](std::size_t v) {
        const auto w = static_cast<std::uint32_t>(v);
        out.append(reinterpret_cast<const char*>(&w), 4);
    };
    word(2);
    // Twelve bytes of file header and eight of the JSON chunk's header make 20; the binary chunk
    // adds its own eight and its data.
    word(20 + text.size() + (withBin ? 8 + bin.size() : 0));
    word(text.size());
    word(0x4E4F534Au);
    out += text;
    // Without the chunk the JSON stays as it is, so a buffer that refers to it has nothing behind
    // it.
    if (withBin) {
        word(bin.size());
        word(0x004E4942u);
        out += bin;
    }
    return out;
}

std::string Glb(const nlohmann::json& json, std::string bin, bool withBin = true) { return GlbOfText(json.dump(), std::move(bin), withBin); }

// Seven vertices (position, normal, uv, colour) and five triangles, in glTF's space.
constexpr int kSmallVertices = 7;
const std::uint32_t kSmallTriangles[15] = {0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 0, 3, 1, 5, 3};

std::array<float, 12> SmallVertex(int i) {
    // The values differ from vertex to vertex so that a wrong offset or stride shows: vertex 2 has
    // position (2, 1, 1.5) and uv (0.2, 0.4). The normal (0, 0.6, -0.8) is the same throughout and
    // has length 1.
    const float f = static_cast<float>(i);
    return {f, 0.5f * f, 0.25f * f + 1.f, 0.f, 0.6f, -0.8f, 0.1f * f, 0.2f * f, 0.1f, 0.2f, 0.3f, 0.1f * f};
}

// How the small mesh lies in its binary chunk.
struct Layout {
    const char* name;
    bool shortIndices = false;  // 16-bit indices instead of 32-bit
    bool interleaved = false;   // one vertex after the other in one strided view
    std::size_t shift = 0;      // bytes before the data (not a multiple of 4: unaligned)
};

struct SmallMesh {
    nlohmann::json json;
    std::string bin;
    std::map<std::string, std::size_t> at;  // where each attribute's and the indices' data start
};

// Lays the same seven vertices and fifteen indices out as the layout asks and describes them in
// matching JSON. Accessors 0 to 3 are the attributes in the order of names and accessor 4 is the
// indices, whatever the layout. Packed, the attributes take 84 + 84 + 56 + 112 = 336 bytes, one
// view apiece, and 32-bit indices bring the total to 396.
SmallMesh SmallMeshIn(const Layout& layout) {
    SmallMesh m;
    m.bin.assign(layout.shift, '\0');
    const char* names[4] = {"POSITION", "NORMAL", "TEXCOORD_0", "COLOR_0"};
    const char* types[4] = {"VEC3", "VEC3", "VEC2", "VEC4"};
    // Both are counted in floats: a colour is 4 floats starting at float 8, so it lies at byte 32
    // of an interleaved vertex.
    const int sizes[4] = {3, 3, 2, 4}, starts[4] = {0, 3, 6, 8};
    nlohmann::json accessors = nlohmann::json::array(), views = nlohmann::json::array(), attributes;
    auto append = [&](const void* data, std::size_t size) { m.bin.append(static_cast<const char*>(data), size); };
    if (layout.interleaved) {
        views.push_back({{"buffer", 0}, {"byteOffset", m.bin.size()}, {"byteLength", kSmallVertices * 48}, {"byteStride", 48}});
        for (int i = 0; i < kSmallVertices; ++i) append(SmallVertex(i).data(), 48);
    }
    for (int a = 0; a < 4; ++a) {
        // Must be read before the data is appended: in the packed case the present end of the
        // bytes is where this attribute will start.
        m.at[names[a]] = layout.interleaved ? layout.shift + starts[a] * 4 : m.bin.size();
        nlohmann::json accessor = {{"componentType", 5126}, {"count", kSmallVertices}, {"type", types[a]}};
        if (layout.interleaved) {
            accessor["bufferView"] = 0;
            accessor["byteOffset"] = starts[a] * 4;
        } else {
            // The size before push_back is the index the new view will get; accessors.size() is
            // used the same way below.
            accessor["bufferView"] = views.size();
            views.push_back({{"buffer", 0}, {"byteOffset", m.bin.size()}, {"byteLength", kSmallVertices * sizes[a] * 4}});
            for (int i = 0; i < kSmallVertices; ++i) append(SmallVertex(i).data() + starts[a], sizes[a] * 4);
        }
        attributes[names[a]] = accessors.size();
        accessors.push_back(accessor);
    }
    m.at["indices"] = m.bin.size();
    const std::size_t indexSize = layout.shortIndices ? 2 : 4;
    for (std::uint32_t i : kSmallTriangles) append(&i, indexSize);  // little-endian: the low half first
    views.push_back({{"buffer", 0}, {"byteOffset", m.at["indices"]}, {"byteLength", 15 * indexSize}});
    accessors.push_back({{"bufferView", views.size() - 1}, {"componentType", layout.shortIndices ? 5123 : 5125}, {"count", 15}, {"type", "SCALAR"}});
    // The buffer has no uri, so it stands for the binary chunk. Its length is the unpadded one:
    // packed with 16-bit indices that is 366 bytes, while Glb pads the chunk to 368.
    m.json = {
        {"asset", {{"version", "2.0"}}},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "Small"}, {"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", attributes}, {"indices", accessors.size() - 1}}}}}}},
        {"accessors", accessors},
        {"bufferViews", views},
        {"buffers", {{{"byteLength", m.bin.size()}}}},
    };
    return m;
}

class ModelLoading : public testing_support::EngineTest {
protected:
    EngineConfig Config() override {
        EngineConfig c = EngineTest::Config();
        // Files written to generated_ can then be loaded by a path relative to it, such as
        // Models/Shark.glb.
        c.generatedContentPath = generated_.path();
        return c;
    }
    std::shared_ptr<const Model> FromArt(const art::ArtModel& m) { return Model::FromMemory(art::EncodeGlb(m), m.name + ".glb"); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string file = generated_ / name;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a test loads it.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    testing_support::TempFolder generated_;
};

int TriangleCount(const art::ArtModel& m) {
    int n = 0;
    for (const art::ArtNode& node : m.nodes)
        if (node.mesh) n += node.mesh->triangleCount();
    return n;
}

}  // namespace

TEST_F(ModelLoading, GeneratedModelsKeepTheirNamedPartsHierarchyAndTriangles) {
    struct Case {
        art::ArtModel (*make)();
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {art::HumpbackWhale,
         {"Body", "Body/Eye_L", "Body/Eye_R", "Body/Blowhole", "Body/Mouth", "Body/PectoralFin_L", "Body/PectoralFin_R",
          "Body/DorsalFin", "Body/Tail/TailFluke"}},
        {art::Shark,
         {"Body", "Body/Eye_L", "Body/Gills_L", "Body/Gills_R", "Body/Mouth", "Body/PectoralFin_L", "Body/DorsalFin",
          "Body/Tail/TailFin"}},
        {art::Fish, {"Body", "Body/Eye_L", "Body/Tail/TailFin"}},
        {art::Diver,
         {"Torso", "Torso/Head", "Torso/Tank", "Torso/LeftArm", "Torso/RightArm", "Torso/RightArm/Torch",
          "Torso/LeftLeg/LeftFin", "Torso/RightLeg/RightFin"}},
        {art::Island, {"Lagoon", "Sand", "Rocks", "DuneGrass"}},
        {art::Lighthouse, {"Tower", "Gallery", "Lantern", "Lantern/Roof", "Lantern/Beam"}},
        {art::Palm, {"Trunk", "Fronds"}},
        {art::Jetty, {"Deck", "Posts"}},
    };
    for (const Case& c : cases) {
        const art::ArtModel source = c.make();
        SCOPED_TRACE(source.name);
        LogCapture log;
        auto model = FromArt(source);
        EXPECT_FALSE(model->isPlaceholder());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(model->triangleCount(), TriangleCount(source));
        SceneObject* root = model->Instantiate();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), source.name);
        for (const std::string& path : c.parts) {
            Transform* part = root->transform().Find(path);
            ASSERT_NE(part, nullptr) << path;
            const art::ArtNode& node = source.nodes[source.FindNode(part->sceneObject()->name())];
            auto* renderer = part->sceneObject()->GetComponent<MeshRenderer>();
            // A part without a mesh just has to exist at its path; renderer may be null up to
            // here.
            if (!node.mesh) continue;
            ASSERT_NE(renderer, nullptr) << path;
            EXPECT_EQ(renderer->mesh()->triangleCount(), node.mesh->triangleCount()) << path;
            EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "Lit");
        }
    }
}

TEST_F(ModelLoading, GeometryColoursAndPoseComeBackInTheEngineSpace) {
    const art::ArtModel source = art::HumpbackWhale();
    auto model = FromArt(source);
    const art::ArtNode& fin = source.nodes[source.FindNode("PectoralFin_L")];
    const ModelNode* loaded = nullptr;
    for (const ModelNode& n : model->nodes())
        if (n.name == "PectoralFin_L") loaded = &n;
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(Math::ApproxEqual(loaded->position, fin.position));
    const Mesh& a = *fin.mesh;
    const Mesh& b = *loaded->parts.at(0).mesh;
    ASSERT_EQ(a.vertexCount(), b.vertexCount());
    for (int i = 0; i < a.vertexCount(); i += 7) {
        EXPECT_TRUE(Math::ApproxEqual(a.vertices[i], b.vertices[i])) << i;
        EXPECT_TRUE(Math::ApproxEqual(a.normals[i], b.normals[i])) << i;
        EXPECT_NEAR(a.uv[i].y, b.uv[i].y, 1e-5f);
        EXPECT_NEAR(a.colors[i].g, b.colors[i].g, 1e-5f);
    }
    // Triangles still run clockwise seen from the side their normals face.
    for (std::size_t t = 0; t + 2 < b.indices.size(); t += 3) {
        const Vector3 &p = b.vertices[b.indices[t]], &q = b.vertices[b.indices[t + 1]], &r = b.vertices[b.indices[t + 2]];
        const Vector3 facing = glm::cross(q - p, r - p);
        // The sum of the corner normals points the way the face should; its length does not
        // matter, as just the sign of the dot product is tested.
        const Vector3 normal = b.normals[b.indices[t]] + b.normals[b.indices[t + 1]] + b.normals[b.indices[t + 2]];
        // A triangle squeezed to a line or point has no facing, and its tiny cross product could
        // take either sign.
        if (glm::length(facing) > 1e-9f) {
            ASSERT_GE(glm::dot(facing, normal), 0.f) << t;
        }
    }
}

TEST_F(ModelLoading, EveryLayoutOfTheSameMeshGivesTheSameArraysInTheEngineSpace) {
    const Layout layouts[] = {{"packed"}, {"16-bit indices", true}, {"interleaved", false, true}, {"unaligned", true, false, 2}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const SmallMesh m = SmallMeshIn(layout);
        LogCapture log;
        auto model = Model::FromMemory(Glb(m.json, m.bin), "Small.glb");
        // The message after << is evaluated if the assertion fails, so at(0) is not reached on an
        // empty log when loading succeeds.
        ASSERT_FALSE(model->isPlaceholder()) << log.Lines().at(0).text;
        const Mesh& mesh = *model->nodes().at(0).parts.at(0).mesh;
        ASSERT_EQ(mesh.vertexCount(), kSmallVertices);
        ASSERT_EQ(mesh.colors.size(), std::size_t{kSmallVertices});
        for (int i = 0; i < kSmallVertices; ++i) {
            const std::array<float, 12> v = SmallVertex(i);
            // The engine's z runs the other way, so positions and normals have z negated: vertex 2
            // moves from (2, 1, 1.5) to (2, 1, -1.5). Exact comparison holds because changing a
            // sign does not round.
            EXPECT_EQ(mesh.vertices[i], Vector3(v[0], v[1], -v[2])) << i;
            EXPECT_EQ(mesh.normals[i], Vector3(v[3], v[4], -v[5])) << i;
            EXPECT_EQ(mesh.uv[i], Vector2(v[6], 1.f - v[7])) << i;
            EXPECT_EQ(mesh.colors[i], Color(v[8], v[9], v[10], v[11])) << i;
        }
        ASSERT_EQ(mesh.indices.size(), 15u);
        // Mirroring z turns a triangle inside out, so the last two corners are swapped to restore
        // it: (2, 3, 4) comes back as (2, 4, 3).
        for (std::size_t t = 0; t < 15; t += 3) {
            EXPECT_EQ(mesh.indices[t], kSmallTriangles[t]);
            EXPECT_EQ(mesh.indices[t + 1], kSmallTriangles[t + 2]);
            EXPECT_EQ(mesh.indices[t + 2], kSmallTriangles[t + 1]);
        }
    }
}

TEST_F(ModelLoading, ABinaryFileLoadsTheSameHoweverItsJsonIsWritten) {
    const SmallMesh m = SmallMeshIn({"packed"});
    const std::string compact = m.json.dump();
    std::string escapedKey = compact;
    // The new key is spelt with an escape that reads as "name" and goes right before the buffer's
    // own length. The search matches that entry and no view's, as the buffer is 396 bytes and the
    // longest view 112.
    escapedKey.insert(escapedKey.find("\"byteLength\":" + std::to_string(m.bin.size())), "\"n\\u0061me\":\"Bin\",");
    nlohmann::json withExtras = m.json;
    // Braces, brackets and quotes inside strings sit next to byteLength, so a reader that counted
    // brackets without minding strings would go astray.
    withExtras["buffers"][0]["extras"] = {{"note", "a } and a ] in a string"}, {"list", {1, 2, {{"x", "\"quoted\""}}}}};
    withExtras["buffers"][0]["name"] = "Bin";
    nlohmann::json dataAddress = m.json;
    dataAddress["buffers"][0]["uri"] = "data:application/octet-stream;base64," + Base64(m.bin);
    const std::pair<const char*, std::string> texts[] = {
        {"compact", compact},
        {"indented", m.json.dump(2)},
        {"an escaped key", escapedKey},
        {"extras around the length", withExtras.dump()},
        {"buffer 0 given by address", dataAddress.dump()},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto model = Model::FromMemory(GlbOfText(text, m.bin), "Small.glb");
        ASSERT_FALSE(model->isPlaceholder()) << log.Lines().at(0).text;
        const Mesh& mesh = *model->nodes().at(0).parts.at(0).mesh;
        ASSERT_EQ(mesh.vertexCount(), kSmallVertices);
        EXPECT_EQ(mesh.vertices[5], Vector3(SmallVertex(5)[0], SmallVertex(5)[1], -SmallVertex(5)[2]));
        EXPECT_EQ(mesh.triangleCount(), 5);
    }
}

TEST_F(ModelLoading, AValueNotFiniteOrAnIndexOutOfRangeAnywhereIsRefused) {
    struct Case {
        const char* array;
        std::size_t values;  // 32-bit words in the array
        std::uint32_t bad;   // the word written over one of them
        const char* reason;
    };
    // The float patterns are a quiet NaN, minus infinity, plus infinity and a NaN with its bits
    // all set. Index 7 is one past the last vertex, and the two large ones would turn negative if
    // read as signed 32-bit numbers.
    const Case cases[] = {
        {"POSITION", kSmallVertices * 3, 0x7fc00000u, "POSITION: accessor 0 holds a value that is not finite"},
        {"NORMAL", kSmallVertices * 3, 0xff800000u, "NORMAL: accessor 1 holds a value that is not finite"},
        {"TEXCOORD_0", kSmallVertices * 2, 0x7f800000u, "TEXCOORD_0: accessor 2 holds a value that is not finite"},
        {"COLOR_0", kSmallVertices * 4, 0xffffffffu, "COLOR_0: accessor 3 holds a value that is not finite"},
        {"indices", 15, kSmallVertices, "index 7 out of range of 7 vertices"},
        {"indices", 15, 0xffffffffu, "index 4294967295 out of range"},
        {"indices", 15, 0x80000000u, "index 2147483648 out of range"},
    };
    // Spoils one word at a time in a fresh copy, 129 loads in total, so a check that skipped the
    // first, the last or some middle element would be caught.
    for (const Case& c : cases)
        for (std::size_t k = 0; k < c.values; ++k) {
            SCOPED_TRACE(std::string(c.array) + " " + std::to_string(k));
            SmallMesh m = SmallMeshIn({"packed"});
            // Packed data has no gaps, so word k of an array lies 4 × k bytes after its start: for
            // NORMAL and k = 5 that is byte 84 + 20 = 104.
            std::memcpy(m.bin.data() + m.at[c.array] + 4 * k, &c.bad, 4);
            LogCapture log;
            auto model = Model::FromMemory(Glb(m.json, m.bin), "Small.glb");
            EXPECT_TRUE(model->isPlaceholder());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_THAT(log.Lines()[0].text, testing::HasSubstr(c.reason));
        }
}

TEST_F(ModelLoading, MaterialsCarryColourAlphaModeAndTextureRowsBottomUp) {
    auto bag = FromArt(art::PlasticBag());
    const Material& film = *bag->nodes()[1].parts.at(0).material;
    EXPECT_EQ(film.renderQueue(), RenderQueue::kTransparent);
    EXPECT_NEAR(film.color().a, 0.55f, 1e-5f);

    const art::ArtModel floorSource = art::SeaFloorTile();
    auto floor = FromArt(floorSource);
    auto texture = floor->nodes()[0].parts.at(0).material->mainTexture();
    const auto& expected = *floorSource.materials[0].texture;
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), expected.width());
    // Apart from the corner, x and y differ widely, so rows in the wrong order or swapped axes
    // would read another pixel. The tolerance is one step of an 8-bit channel.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{5, 100}, std::pair{120, 7}}) {
        const Color got = texture->GetPixel(x, y), want = expected.GetPixel(x, y);
        EXPECT_NEAR(got.r, want.r, 1.f / 255) << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 1.f / 255) << x << "," << y;
    }
}

TEST_F(ModelLoading, SwimAnimationPlaysOnTheEngineClockAndLoops) {
    auto model = FromArt(art::HumpbackWhale());
    ASSERT_NE(model->animations(), nullptr);
    const AnimatorLayer& layer = model->animations()->layers().at(0);
    const int swim = layer.FindState("Swim");
    ASSERT_GE(swim, 0);
    EXPECT_TRUE(layer.states[swim].loop);
    EXPECT_FLOAT_EQ(layer.states[swim].length, 3.f);
    const auto& tracks = layer.states[swim].tracks;
    EXPECT_TRUE(std::any_of(tracks.begin(), tracks.end(), [](const AnimationTrack& t) {
        return t.path == "Body/Tail" && t.property == "localRotation";
    }));

    SceneObject* whale = model->Instantiate();
    ASSERT_NE(whale->GetComponent<Animator>(), nullptr);
    Transform* tail = whale->transform().Find("Body/Tail");
    const Quaternion rest = tail->localRotation();
    Advance(0.75f);  // a quarter of the beat: the fluke is at its highest swing
    EXPECT_NEAR(Math::Angle(rest, tail->localRotation()), 16.f, 1.5f);
    Advance(2.25f);  // the whole beat: back where it started
    EXPECT_LT(Math::Angle(rest, tail->localRotation()), 1.5f);
}

TEST_F(ModelLoading, DiverHoldsTheTorchAheadInTheRightHandAndKicksItsLegsInTurn) {
    auto model = FromArt(art::Diver());
    const AnimatorLayer& layer = model->animations()->layers().at(0);
    const int swim = layer.FindState("Swim");
    ASSERT_GE(swim, 0);
    EXPECT_TRUE(layer.states[swim].loop);
    EXPECT_FLOAT_EQ(layer.states[swim].length, 2.f);

    SceneObject* diver = model->Instantiate();
    Transform* torch = diver->transform().Find("Torso/RightArm/Torch");
    Transform* head = diver->transform().Find("Torso/Head");
    ASSERT_NE(torch, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_GT(torch->position().x, 0.1f);  // the right-hand side
    EXPECT_GT(torch->position().z, head->position().z);
    EXPECT_GT(glm::dot(torch->forward(), diver->transform().forward()), 0.99f);

    // The fin's swing runs 0.85 of a beat ahead of the left leg's: 10 degrees at most.
    const auto finBend = [](float beat) { return 10.f * std::abs(std::sin(6.2831853f * (beat + 0.85f))); };
    struct Pose {
        float seconds;             // advanced before the check
        float legsApart, finBend;  // degrees between the legs, of the left fin from straight
    };
    // Seconds add up over the poses, to 0.5, 1 and 2 s, which in a 2 s cycle are beats 0.25, 0.5
    // and 1. For the first the fin is due at 10 × |sin(2π × 1.1)|, about 5.9 degrees; the other
    // two come to about 8.1.
    const Pose poses[] = {{0.5f, 24.f, finBend(0.25f)}, {0.5f, 0.f, finBend(0.5f)}, {1.f, 0.f, finBend(1.f)}};
    Transform* left = diver->transform().Find("Torso/LeftLeg");
    Transform* right = diver->transform().Find("Torso/RightLeg");
    Transform* fin = diver->transform().Find("Torso/LeftLeg/LeftFin");
    for (const Pose& pose : poses) {
        Advance(pose.seconds);
        SCOPED_TRACE(pose.legsApart);
        EXPECT_NEAR(Math::Angle(left->localRotation(), right->localRotation()), pose.legsApart, 1.5f);
        EXPECT_NEAR(Math::Angle(QuatIdentity(), fin->localRotation()), pose.finBend, 1.5f);
    }
}

TEST_F(ModelLoading, ResourcesLoadAModelOnceAndInstantiateItByPath) {
    ASSERT_TRUE(art::WriteGlb(art::Shark(), generated_ / "Models/Shark.glb"));
    auto first = Resources::LoadModel("Models/Shark.glb");
    // Comparing pointers shows that the second load shares the first model; the instances below
    // must still be separate objects.
    EXPECT_EQ(Resources::LoadModel("Models/Shark.glb"), first);
    SceneObject* a = Resources::Instantiate("Models/Shark.glb");
    SceneObject* b = Resources::Instantiate("Models/Shark.glb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(b->transform().Find("Body/Gills_L"), nullptr);
}

TEST_F(ModelLoading, BrokenFilesLogOneErrorNamingTheFileAndGiveAPlaceholder) {
    const std::string whale = art::EncodeGlb(art::HumpbackWhale());
    std::string wrongMagic = whale;
    wrongMagic[3] = 'X';
    nlohmann::json missingBuffer = Triangle();
    missingBuffer["buffers"][0]["uri"] = "nowhere.bin";
    nlohmann::json outside = Triangle();
    // A file of exactly the 42 bytes needed is written at that place further down, so the refusal
    // has to come from the path and not from a missing or short file.
    outside["buffers"][0]["uri"] = "../secret.bin";
    nlohmann::json missingView = Triangle();
    missingView["accessors"][0]["bufferView"] = 7;
    nlohmann::json tooMany = Triangle();
    // At 12 bytes a position this asks for 48,000,000,000 bytes, more than a 32-bit size can hold.
    tooMany["accessors"][0]["count"] = 4000000000u;
    nlohmann::json loop = Triangle();
    // A and B name each other as children, so a plain walk down the tree would not end.
    loop["nodes"] = {{{"name", "A"}, {"children", {1}}}, {{"name", "B"}, {"children", {0}}}};
    nlohmann::json nanPosition = Triangle({0, 1, 2}, std::numeric_limits<float>::quiet_NaN());
    const SmallMesh small = SmallMeshIn({"packed"});
    nlohmann::json longBuffer = small.json;
    // The packed data is 396 bytes, a multiple of 4, so the chunk has no padding in which the
    // extra byte could hide.
    longBuffer["buffers"][0]["byteLength"] = small.bin.size() + 1;
    nlohmann::json viewPastBuffer = small.json;
    viewPastBuffer["bufferViews"][0]["byteLength"] = small.bin.size() + 1;
    nlohmann::json strideTrick = small.json;
    // The view is long enough for seven packed positions, but with this stride the last would
    // start at byte 6 × 252 = 1512 of a view of 84.
    strideTrick["bufferViews"][0]["byteStride"] = 252;
    nlohmann::json imagePastBuffer = small.json;
    // Becomes view 5, after the packed mesh's 0 to 4, and ends at 16 + 396 = 412, past the 396
    // bytes of the buffer.
    imagePastBuffer["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 16}, {"byteLength", small.bin.size()}});
    imagePastBuffer["images"] = {{{"bufferView", 5}, {"mimeType", "image/png"}}};
    imagePastBuffer["textures"] = {{{"source", 0}}};
    imagePastBuffer["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    // Image, texture, material and primitive are linked so that loading the mesh leads to the
    // image.
    imagePastBuffer["meshes"][0]["primitives"][0]["material"] = 0;
    nlohmann::json notAnImage = imagePastBuffer;
    // Now the view fits the buffer, so the failure moves on to decoding: its eight bytes are
    // vertex data.
    notAnImage["bufferViews"][5]["byteLength"] = 8;
    std::string version1 = Glb(small.json, small.bin);
    // Byte 4 is the low byte of the version, which follows the four letters of the magic.
    version1[4] = 1;
    std::string chunkPastTheEnd = Glb(small.json, small.bin);
    std::uint32_t jsonSize;
    std::memcpy(&jsonSize, chunkPastTheEnd.data() + 12, 4);
    // The length 396 ends in the byte 0x8C, so adding 4 carries into no other byte and the chunk
    // claims 400.
    chunkPastTheEnd[20 + jsonSize] += 4;  // the binary chunk's length
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"Truncated.glb", whale.substr(0, whale.size() / 2), ""},
        {"WrongMagic.glb", wrongMagic, "wrong magic"},
        {"Empty.glb", "", "wrong magic"},
        {"MissingBuffer.gltf", missingBuffer.dump(), "nowhere.bin"},
        {"models/OutsideItsFolder.gltf", outside.dump(), "outside the model's folder"},
        {"IndexOutOfRange.gltf", Triangle({0, 1, 9}).dump(), "index 9 out of range"},
        {"ViewOutOfRange.gltf", missingView.dump(), "out of range"},
        {"CountPastTheEnd.gltf", tooMany.dump(), "runs past the end"},
        {"ParentLoop.gltf", loop.dump(), "form a loop"},
        {"NotFinite.gltf", nanPosition.dump(), "not finite"},
        {"NotJson.gltf", "{\"asset\": ", ""},
        {"Version1.glb", version1, "version 1"},
        {"ChunkPastTheEnd.glb", chunkPastTheEnd, "runs past the end of the file"},
        {"NoBinaryChunk.glb", Glb(small.json, small.bin, false), "binary chunk, which the file lacks"},
        {"BufferLongerThanItsChunk.glb", Glb(longBuffer, small.bin), "its binary chunk holds"},
        {"ViewPastTheBuffer.glb", Glb(viewPastBuffer, small.bin), "buffer view 0 runs past the end of buffer 0"},
        {"StrideTrick.glb", Glb(strideTrick, small.bin), "runs past the end of buffer view 0"},
        {"ImagePastTheBuffer.glb", Glb(imagePastBuffer, small.bin), "buffer view 5 runs past the end of buffer 0"},
        {"NotAnImage.glb", Glb(notAnImage, small.bin), "image 0:"},
    };
    Write("secret.bin", std::string(42, 'x'));  // beside the folder of the file that names it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Write(c.name, c.bytes);
        LogCapture log;
        auto model = Model::Load(file);
        // One line exactly: a failure must neither pass silently nor be reported a second time.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_THAT(log.Lines()[0].text, testing::HasSubstr(file));
        EXPECT_THAT(log.Lines()[0].text, testing::HasSubstr(c.reason));
        EXPECT_TRUE(model->isPlaceholder());
        // A caller that does not check for the placeholder still gets an object with a renderer.
        SceneObject* placeholder = model->Instantiate();
        ASSERT_NE(placeholder, nullptr);
        EXPECT_NE(placeholder->GetComponent<MeshRenderer>(), nullptr);
    }
    LogCapture log;
    EXPECT_TRUE(Model::Load("Models/Nowhere.glb")->isPlaceholder());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere.glb: cannot be opened"));
}

TEST_F(ModelLoading, AValidTextFileLoadsLikeABinaryOne) {
    LogCapture log;
    // The bytes come from memory and the buffer is inline, so no file of this name has to exist.
    auto model = Model::FromMemory(Triangle().dump(), generated_ / "Fin.gltf");
    EXPECT_FALSE(model->isPlaceholder());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(model->triangleCount(), 1);
    EXPECT_EQ(model->nodes()[0].name, "Fin");
}
