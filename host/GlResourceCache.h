#pragma once
// GPU copies of the model's textures and meshes, uploaded on first use and again whenever
// their version changes, dropped once the model's object is gone. Also the shared geometry
// the renderer draws with: a unit quad and a streaming buffer for lines and the interface.
#include "platform/engine/Texture.h"
#include "platform/engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace host {

// Vertices built on the CPU each frame (lines, interface quads, glyphs).
struct StreamVertex {
    float position[3];
    float uv[2];
    float color[4];
};

class GlResourceCache {
public:
    GlResourceCache();
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // The texture's GL name; a plain white texture when there is none or it has no pixels.
    GLuint Texture(const std::shared_ptr<engine::Texture2D>& texture);
    GLuint whiteTexture() const { return white_; }

    struct MeshBuffers {
        GLuint vao = 0;
        GLsizei indexCount = 0;
        engine::Bounds bounds;  // of the vertices uploaded, in the mesh's own space
    };
    // Buffers for the mesh; none when it has no triangles.
    const MeshBuffers* Mesh(const std::shared_ptr<engine::Mesh>& mesh);

    // A quad from (0, 0) to (1, 1) in the xy plane, uv equal to position, as a triangle strip.
    void DrawUnitQuad();
    // Three vertices without attributes, for programs that make a full-screen triangle.
    void DrawFullScreenTriangle();
    // Draws `vertices` (each three a triangle, or a strip) from the streaming buffer.
    void DrawStream(const StreamVertex* vertices, std::size_t count, GLenum mode);
    // The same in two steps: one upload, then draws of parts of it.
    void UploadStream(const StreamVertex* vertices, std::size_t count);
    void DrawStreamRange(std::size_t first, std::size_t count, GLenum mode);

    // Frees what belongs to model objects that no longer exist.
    void Sweep();

private:
    struct TextureEntry {
        std::weak_ptr<engine::Texture2D> source;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        GLuint id = 0;
    };
    struct MeshEntry {
        std::weak_ptr<engine::Mesh> source;
        std::uint64_t version = 0;
        MeshBuffers buffers;
        GLuint arrays[5] = {};  // positions, normals, uvs, colours, indices
    };
    static void Free(TextureEntry& e);
    static void Free(MeshEntry& e);
    static void Upload(MeshEntry& e, const engine::Mesh& mesh);

    std::unordered_map<const engine::Texture2D*, TextureEntry> textures_;
    std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
    GLuint white_ = 0;
    GLuint quadVao_ = 0, quadBuffer_ = 0, emptyVao_ = 0;
    GLuint streamVao_ = 0, streamBuffer_ = 0;
    std::size_t streamCapacity_ = 0;
};

}  // namespace host
