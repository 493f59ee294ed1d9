/*
 * Turns model textures and meshes into GL objects on demand, keyed by the object's address, and
 * reuses them while the object lives and its version stays the same. Entries hold weak references,
 * so the cache never keeps a model object alive and Sweep can find the ones that are gone. Vertex
 * layouts are recorded once in vertex array objects, so a draw only binds one and issues its call.
 * All of it, construction and destruction included, needs the owning GL context to be current.
 */
#include "host/GlResourceCache.h"

#include <cstddef>

namespace host {
namespace {

GLuint MakeTexture(int width, int height, const void* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter reads mipmaps; with only level 0 uploaded, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

// Uploads `data` into a new buffer bound to vertex attribute `slot` of the bound vertex array,
// one float vector of T's size per vertex.
template <typename T>
GLuint AttributeBuffer(GLuint slot, const std::vector<T>& data) {
    // The component count comes from the element size: a 12-byte element gives 3 floats, an 8-byte
    // one gives 2.
    static_assert(sizeof(T) % sizeof(float) == 0);
    GLuint id = 0;
    glGenBuffers(1, &id);
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, static_cast<GLint>(sizeof(T) / sizeof(float)), GL_FLOAT, GL_FALSE, 0, nullptr);
    return id;
}

// Records the layout into whichever vertex array and array buffer are bound, so both must be bound
// first. Slot 1 stays disabled because StreamVertex carries no normal.
void StreamLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(StreamVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, color)));
}

}  // namespace

GlResourceCache::GlResourceCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);

    // Strip order: the triangles are corners 0-1-2 and 1-2-3, both counter-clockwise seen from +z.
    const StreamVertex quad[4] = {{{0, 0, 0}, {0, 0}, {1, 1, 1, 1}},
                                  {{1, 0, 0}, {1, 0}, {1, 1, 1, 1}},
                                  {{0, 1, 0}, {0, 1}, {1, 1, 1, 1}},
                                  {{1, 1, 0}, {1, 1}, {1, 1, 1, 1}}};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    StreamLayout();
    // This is context state, not part of the quad's vertex array: any vertex array with slot 1
    // disabled reads this normal until another call changes it.
    glVertexAttrib3f(1, 0, 0, -1);

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &streamVao_);
    glBindVertexArray(streamVao_);
    glGenBuffers(1, &streamBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    StreamLayout();
    glBindVertexArray(0);
}

GlResourceCache::~GlResourceCache() {
    for (auto& [key, e] : textures_) Free(e);
    for (auto& [key, e] : meshes_) Free(e);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &streamBuffer_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlResourceCache::Free(TextureEntry& e) {
    if (e.id) glDeleteTextures(1, &e.id);
    e.id = 0;
}

void GlResourceCache::Free(MeshEntry& e) {
    // Slots that were never filled hold 0, which GL ignores.
    glDeleteBuffers(5, e.arrays);
    if (e.buffers.vao) glDeleteVertexArrays(1, &e.buffers.vao);
    e = MeshEntry{};
}

// A cache hit binds nothing, while an upload leaves the texture bound on the active unit, so
// callers must bind the returned name themselves.
GLuint GlResourceCache::Texture(const std::shared_ptr<engine::Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    TextureEntry& e = textures_[texture.get()];
    if (e.source.lock() != texture) {  // a new texture, or one reusing a freed one's address
        Free(e);
        e.source = texture;
        e.version = 0;
    }
    if (e.version == texture->version()) return e.id;
    // At an unchanged size the pixels are replaced in place, which keeps the GL name and its
    // filter settings; a new size needs a new texture.
    if (e.id && e.width == texture->width() && e.height == texture->height()) {
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture->pixels().data());
    } else {
        Free(e);
        e.width = texture->width();
        e.height = texture->height();
        e.id = MakeTexture(e.width, e.height, texture->pixels().data());
    }
    e.version = texture->version();
    return e.id;
}

// Expects an entry whose old GL objects are already freed, since it overwrites their names.
void GlResourceCache::Upload(MeshEntry& e, const engine::Mesh& mesh) {
    glGenVertexArrays(1, &e.buffers.vao);
    glBindVertexArray(e.buffers.vao);
    auto n = mesh.vertices.size();
    e.arrays[0] = AttributeBuffer(0, mesh.vertices);
    // An optional array is used only with exactly one element per vertex; a shorter one would be
    // read past its end. Otherwise the slot stays disabled and the shader gets the context's
    // current value for it.
    if (mesh.normals.size() == n) e.arrays[1] = AttributeBuffer(1, mesh.normals);
    if (mesh.uv.size() == n) e.arrays[2] = AttributeBuffer(2, mesh.uv);
    if (mesh.colors.size() == n) e.arrays[3] = AttributeBuffer(3, mesh.colors);
    // Indices outside the vertex arrays would read past the buffers: leave them out.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Triangles are kept or dropped whole, so the rest stay aligned; with 7 indices, the loop
    // visits 0 and 3 and ignores the last one.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n)
            indices.insert(indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                           mesh.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    glGenBuffers(1, &e.arrays[4]);
    // The element buffer binding belongs to the bound vertex array, so this must come before the
    // unbind below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.arrays[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    e.buffers.indexCount = static_cast<GLsizei>(indices.size());
    e.buffers.bounds = mesh.bounds();
    glBindVertexArray(0);
}

// The pointer survives later insertions, as map elements do not move, but not a Sweep that erases
// the entry. A version change refills the same struct in place.
const GlResourceCache::MeshBuffers* GlResourceCache::Mesh(const std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return nullptr;
    MeshEntry& e = meshes_[mesh.get()];
    // Any change rebuilds all the buffers, because array sizes and the set of present attributes
    // may differ.
    if (e.source.lock() != mesh || e.version != mesh->version()) {
        Free(e);
        e.source = mesh;
        e.version = mesh->version();
        Upload(e, *mesh);
    }
    // A mesh whose triangles were all dropped keeps its entry, so it is not uploaded again on
    // every call.
    return e.buffers.indexCount > 0 ? &e.buffers : nullptr;
}

void GlResourceCache::DrawUnitQuad() {
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlResourceCache::DrawFullScreenTriangle() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlResourceCache::DrawStream(const StreamVertex* vertices, std::size_t count, GLenum mode) {
    UploadStream(vertices, count);
    DrawStreamRange(0, count, mode);
}

// Each upload overwrites the buffer from the start, so ranges drawn afterwards index into the
// latest upload only.
void GlResourceCache::UploadStream(const StreamVertex* vertices, std::size_t count) {
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    std::size_t bytes = count * sizeof(StreamVertex);
    // Doubling avoids reallocating for small growth: 100 vertices of 36 bytes need 3600, so 7200
    // are reserved and up to 200 fit next time. The buffer name stays the same, so the layout in
    // streamVao_ remains valid.
    if (bytes > streamCapacity_) {
        streamCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
}

void GlResourceCache::DrawStreamRange(std::size_t first, std::size_t count, GLenum mode) {
    if (count == 0) return;
    glBindVertexArray(streamVao_);
    glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

// Names and pointers handed out earlier for expired objects are invalid after this.
void GlResourceCache::Sweep() {
    auto sweep = [](auto& entries) {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.source.expired()) {
                Free(it->second);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(textures_);
    sweep(meshes_);
}

}  // namespace host
