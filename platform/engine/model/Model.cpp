#include "platform/engine/model/Model.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"

#include <tiny_gltf.h>

#include <glm/gtx/matrix_decompose.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <stdexcept>

namespace engine {

namespace {

// Carries the reason alone; FromMemory puts the file's name in front when it logs. A type of its
// own lets that catch tell a bad model from other exceptions.
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Does not return, so a caller may put it in a switch's default branch and still count the
// variable set by the other branches as assigned.
template <typename... A>
[[noreturn]] void Fail(fmt::format_string<A...> format, A&&... args) {
    throw ModelError(fmt::format(format, std::forward<A>(args)...));
}

// Parser messages can run over several lines, while a log entry should take one. A carriage return
// before the break goes too: "bad\r\nmore" gives "bad".
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

std::string StemOf(std::string_view file) { return std::filesystem::path(file).stem().string(); }

// ---- tightly packed data ----
// Blocks of 32-bit words in the compilers' vector extension, so each step is a vector
// instruction on any target. A float is not finite when its exponent bits are all set; adding
// the exponent's lowest bit then carries into bit 31, so an OR over every word keeps the
// answer without a branch.
//
// On x86-64 the loops are built for AVX2 and for the baseline, the better one chosen when the
// program starts: the baseline's 16-byte vectors take twice the instructions.
#if defined(__x86_64__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

using Lanes8 = std::uint32_t __attribute__((vector_size(32)));
using Floats8 = float __attribute__((vector_size(32)));
using Halves8 = std::uint16_t __attribute__((vector_size(16)));

// Infinity has the bits 0x7f800000, and adding 0x00800000 gives 0x80000000. For 1.0 (0x3f800000)
// the sum is 0x40000000, so bit 31 stays clear. Masking first keeps the sign and the fraction out
// of the sum.
constexpr std::uint32_t kExponent = 0x7f800000u, kExponentLowBit = 0x00800000u, kTopBit = 0x80000000u;

// What happens to the last component of each element on the way in.
enum class LastComponent { Kept, Negated, FromOne };

// The one-word counterpart of the masks in the vector loop, used for its tail and for data with
// gaps. Flipping the top bit negates exactly, 2.0 becoming -2.0, while FromOne turns 0.25 into
// 0.75. Components other than the last pass unchanged.
template <LastComponent turn>
std::uint32_t Turned(std::uint32_t w, bool last) {
    if (!last || turn == LastComponent::Kept) return w;
    if (turn == LastComponent::Negated) return w ^ kTopBit;
    return std::bit_cast<std::uint32_t>(1.f - std::bit_cast<float>(w));
}

// Turns the last component of each of `count` elements of N floats at `data`; false when a
// value is not finite. Inlined into each clone below, so it is built for the clone's target.
template <int N, LastComponent turn>
[[gnu::always_inline]] inline bool TurnFiniteFloats(unsigned char* data, std::size_t count) {
    // A block holds whole elements in whole vectors: 8 vec3s in 3 vectors, else one vector.
    constexpr int kVectors = N == 3 ? 3 : 1;
    // Three vectors of 8 floats hold 8 vec3s; one vector holds 4 vec2s or 8 single floats. No
    // element straddles two blocks, so the lane masks are the same for every block.
    constexpr int kElements = kVectors * 8 / N;
    Lanes8 lastLanes[kVectors];
    // Marks the lanes that hold a last component. For vec3s these are lanes 2 and 5 of the first
    // vector, 0, 3 and 6 of the second, and 1, 4 and 7 of the third.
    for (int v = 0; v < kVectors; ++v)
        for (int lane = 0; lane < 8; ++lane) lastLanes[v][lane] = (v * 8 + lane) % N == N - 1 ? ~0u : 0u;
    Lanes8 carry = {};
    std::size_t i = 0;
    for (; i + kElements <= count; i += kElements, data += sizeof(Lanes8) * kVectors) {
        for (int v = 0; v < kVectors; ++v) {
            Lanes8 w;
            std::memcpy(&w, data + v * sizeof w, sizeof w);
            // Tests the value as it came from the file, before it is turned. The OR only gathers
            // evidence; the verdict waits until all the data has been handled.
            carry |= (w & kExponent) + kExponentLowBit;
            if constexpr (turn == LastComponent::Negated) w ^= lastLanes[v] & kTopBit;
            if constexpr (turn == LastComponent::FromOne) {
                const Lanes8 fromOne = __builtin_bit_cast(Lanes8, 1.f - __builtin_bit_cast(Floats8, w));
                // The subtraction is done in all lanes and the mask then picks: marked lanes take
                // the new value, the others keep their old bits.
                w = (w & ~lastLanes[v]) | (fromOne & lastLanes[v]);
            }
            std::memcpy(data + v * sizeof w, &w, sizeof w);
        }
    }
    // Handles the elements that do not fill a block: of 10 vec3s, 8 go through the vectors and 2
    // come here.
    std::uint32_t tail = 0;
    for (; i < count; ++i)
        for (int c = 0; c < N; ++c, data += 4) {
            std::uint32_t w;
            std::memcpy(&w, data, 4);
            tail |= (w & kExponent) + kExponentLowBit;
            w = Turned<turn>(w, c == N - 1);
            std::memcpy(data, &w, 4);
        }
    // Folds the eight lanes into the tail's word, so one test of bit 31 covers both loops.
    for (int lane = 0; lane < 8; ++lane) tail |= carry[lane];
    return (tail & kTopBit) == 0;
}

// Mirrors z for positions and normals: (1, 2, 3) becomes (1, 2, -3).
VECTOR_CLONES bool MirrorFiniteVec3s(unsigned char* data, std::size_t count) {
    return TurnFiniteFloats<3, LastComponent::Negated>(data, count);
}
// Measures v from the other edge, so (0.5, 0.25) becomes (0.5, 0.75); u is left alone.
VECTOR_CLONES bool FlipFiniteVec2s(unsigned char* data, std::size_t count) {
    return TurnFiniteFloats<2, LastComponent::FromOne>(data, count);
}
// The count is of single floats, not of elements, so a caller with vec4s passes four times as
// many. The values are written back as they were.
VECTOR_CLONES bool AllFinite(unsigned char* data, std::size_t floats) { return TurnFiniteFloats<1, LastComponent::Kept>(data, floats); }

// Chooses the loop at compile time. A pairing that has none, such as a mirrored vec2, stops the
// build instead of passing data through unturned.
template <int N, LastComponent turn>
bool TurnFinite(unsigned char* data, std::size_t count) {
    if constexpr (turn == LastComponent::Kept) return AllFinite(data, count * N);
    else if constexpr (N == 3 && turn == LastComponent::Negated) return MirrorFiniteVec3s(data, count);
    else if constexpr (N == 2 && turn == LastComponent::FromOne) return FlipFiniteVec2s(data, count);
    else static_assert(N < 0, "no loop for this element");
}

// Copies a list of `count` indices of type T (whole triangles) with each triangle's last two
// swapped; false when an index is not below `vertexCount`. With `last` below 2^31,
// (last - i) | i has bit 31 set exactly when i > last: an unsigned test without branches.
// (Meshes of 2^31 vertices and more cannot be held, so the clamp refuses nothing real.)
template <typename T>
[[gnu::always_inline]] inline bool CopyTurnedTriangles(const unsigned char* from, std::size_t count, std::uint32_t* __restrict to,
                                                       std::size_t vertexCount) {
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);
    // With no vertices the subtraction below would wrap to a huge limit and accept every index;
    // only an empty list is right here.
    if (vertexCount == 0) return count == 0;
    // With 4 vertices last is 3. Index 3 gives 0 | 3, bit 31 clear; index 4 gives 3 - 4, which
    // wraps to 0xffffffff and sets it. An index of 2^31 or more sets the bit by itself.
    const auto last = static_cast<std::uint32_t>(std::min<std::size_t>(vertexCount, kTopBit) - 1);
    // Into a reference rather than returned: a vector return value would change with the target.
    auto load = [](const unsigned char* p, Lanes8& w) {
        if constexpr (sizeof(T) == 4) {
            std::memcpy(&w, p, sizeof w);
        } else {
            // Sixteen-bit indices are widened to 32 bits on loading, so the range test and the
            // shuffles below serve both sizes.
            Halves8 h;
            std::memcpy(&h, p, sizeof h);
            w = __builtin_convertvector(h, Lanes8);
        }
    };
    Lanes8 over = {};
    std::size_t i = 0;
    // Eight triangles a b c in three vectors:
    // [a0 b0 c0 a1 b1 c1 a2 b2] [c2 a3 b3 c3 a4 b4 c4 a5] [b5 c5 a6 b6 c6 a7 b7 c7].
    for (; i + 24 <= count; i += 24, from += 24 * sizeof(T), to += 24) {
        Lanes8 v0, v1, v2;
        load(from, v0);
        load(from + 8 * sizeof(T), v1);
        load(from + 16 * sizeof(T), v2);
        over |= ((last - v0) | v0) | ((last - v1) | v1) | ((last - v2) | v2);
        // Shuffle numbers 0 to 7 pick from the first vector named and 8 to 15 from the second.
        // Only triangle 2 has its b and c in different vectors, so t0 borrows c2 from v1 and t1
        // begins with b2 from v0. The results read a0 c0 b0 a1 c1 b1 a2 c2, then b2 a3 c3 b3 and
        // so on.
        const Lanes8 t0 = __builtin_shufflevector(v0, v1, 0, 2, 1, 3, 5, 4, 6, 8),
                     t1 = __builtin_shufflevector(v0, v1, 7, 9, 11, 10, 12, 14, 13, 15),
                     t2 = __builtin_shufflevector(v2, v2, 1, 0, 2, 4, 3, 5, 7, 6);
        std::memcpy(to, &t0, sizeof t0);
        std::memcpy(to + 8, &t1, sizeof t1);
        std::memcpy(to + 16, &t2, sizeof t2);
    }
    std::uint32_t tail = 0;
    // Takes the last seven triangles or fewer. It steps by three and relies on the count being a
    // multiple of three, which ReadTriangleIndices checks first; any other count would read past
    // the end.
    for (; i < count; i += 3, from += 3 * sizeof(T), to += 3) {
        T in[3];
        std::memcpy(in, from, sizeof in);
        for (const T v : in) tail |= (last - v) | std::uint32_t{v};
        to[0] = in[0], to[1] = in[2], to[2] = in[1];
    }
    for (int lane = 0; lane < 8; ++lane) tail |= over[lane];
    return (tail & kTopBit) == 0;
}

VECTOR_CLONES bool CopyTurnedTriangles16(const unsigned char* from, std::size_t count, std::uint32_t* to, std::size_t vertexCount) {
    return CopyTurnedTriangles<std::uint16_t>(from, count, to, vertexCount);
}
VECTOR_CLONES bool CopyTurnedTriangles32(const unsigned char* from, std::size_t count, std::uint32_t* to, std::size_t vertexCount) {
    return CopyTurnedTriangles<std::uint32_t>(from, count, to, vertexCount);
}

// ---- what tinygltf is given ----

// A document as tinygltf parses it without copying the bulk of the file: a ".glb"'s binary
// chunk and the encoded images in buffer views are left out of its JSON (each replaced by a
// one-byte stand-in) and read from the caller's bytes instead.
struct Prepared {
    std::string json;
    bool binaryBuffer = false;                    // buffer 0 is `binary`, the ".glb"'s chunk
    // Points into the bytes given to FromMemory, so it is valid only while those are.
    std::span<const unsigned char> binary;
    std::map<int, int> imageViews;                // image -> the buffer view holding its file
};

constexpr const char* kStandInBuffer = "data:application/octet-stream;base64,AA==";
constexpr const char* kStandInImage = "data:image/png;base64,AA==";

// Built from single bytes, so neither the alignment of the address nor the byte order of the
// machine matters: 02 00 00 00 gives 2.
std::uint32_t LittleEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

// The JSON and binary chunks of a ".glb", after checking its header and that every chunk
// lies inside the length the header gives and the bytes there are.
void SplitGlb(const std::string& bytes, std::string_view& json, std::span<const unsigned char>& binary, bool& hasBinary) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    constexpr std::uint32_t kJson = 0x4E4F534Au, kBin = 0x004E4942u;
    // Twenty bytes are the 12-byte file header and the 8-byte header of the first chunk; the reads
    // below depend on them being there.
    if (bytes.size() < 20) Fail("truncated: {} bytes hold no binary glTF header and JSON chunk", bytes.size());
    const std::uint32_t version = LittleEndian32(data + 4), length = LittleEndian32(data + 8);
    if (version != 2) Fail("binary glTF version {} (only 2 is read)", version);
    if (length > bytes.size()) Fail("truncated: its header counts {} bytes, the file holds {}", length, bytes.size());
    std::size_t offset = 12;
    hasBinary = false;
    // Fewer than 8 bytes left over cannot hold another chunk header and are ignored.
    for (int chunk = 0; offset + 8 <= length; ++chunk) {
        const std::uint32_t size = LittleEndian32(data + offset), type = LittleEndian32(data + offset + 4);
        offset += 8;
        // Compared with what remains rather than added to the offset. This check keeps offset at
        // or below length, so the subtraction cannot wrap on the next round.
        if (size > length - offset) Fail("truncated: chunk {} runs past the end of the file", chunk);
        // The position of a chunk matters as well as its type: JSON has to come first and the
        // binary chunk is accepted only in second place. Other chunks are stepped over.
        if (chunk == 0) {
            if (type != kJson) Fail("its first chunk is not JSON");
            json = std::string_view(bytes.data() + offset, size);
        } else if (chunk == 1 && type == kBin) {
            binary = {data + offset, size};
            hasBinary = true;
        }
        offset += size;
    }
    // Reached with no chunk read when the header gives a length below 20, even if the file itself
    // is longer.
    if (offset == 12) Fail("truncated: no JSON chunk");
}

// Buffer 0 of a ".glb", `size` bytes long, is its binary chunk.
void UseBinaryChunk(std::uint64_t size, std::span<const unsigned char> binary, bool hasBinary, Prepared& prepared) {
    if (!hasBinary) Fail("buffer 0 is the binary chunk, which the file lacks");
    if (size > binary.size()) Fail("buffer 0 counts {} bytes, its binary chunk holds {}", size, binary.size());
    prepared.binaryBuffer = true;
    // A chunk may be longer than the buffer it holds: with 1002 bytes declared and 1004 present,
    // the last 2 are left out, so no buffer view can reach them.
    prepared.binary = binary.first(size);
}

// Swaps a ".glb"'s binary chunk and the buffer-view images for their stand-ins.
void StandIn(nlohmann::json& doc, std::span<const unsigned char> binary, bool glb, bool hasBinary, Prepared& prepared) {
    auto buffers = doc.find("buffers");
    // Only a buffer 0 without an address means the binary chunk. Other buffers keep their
    // addresses for tinygltf to load.
    if (glb && buffers != doc.end() && buffers->is_array() && !buffers->empty() && buffers->front().is_object() &&
        !buffers->front().contains("uri")) {
        nlohmann::json& buffer = buffers->front();
        auto length = buffer.find("byteLength");
        if (length == buffer.end() || !length->is_number_unsigned()) Fail("buffer 0 has no byte length");
        UseBinaryChunk(length->get<std::uint64_t>(), binary, hasBinary, prepared);
        buffer["uri"] = kStandInBuffer;
        buffer["byteLength"] = 1;
    }
    // Applies to text files as well as binary ones, since either kind may keep images in buffer
    // views.
    if (auto images = doc.find("images"); images != doc.end() && images->is_array()) {
        for (std::size_t i = 0; i < images->size(); ++i) {
            nlohmann::json& image = (*images)[i];
            if (!image.is_object()) continue;
            auto view = image.find("bufferView");
            if (view == image.end()) continue;
            // Compared as a 64-bit value, before the narrowing to int below could turn a large
            // number into a plausible index.
            if (!view->is_number_integer() || view->get<std::int64_t>() < 0 || view->get<std::int64_t>() > INT32_MAX)
                Fail("image {}: its buffer view is not an index", i);
            if (image.contains("uri")) Fail("image {}: names both a buffer view and an address", i);
            // The view number is saved first, because erasing the field ends the life of the
            // iterator that leads to it.
            prepared.imageViews[static_cast<int>(i)] = view->get<int>();
            image.erase(view);
            image["uri"] = kStandInImage;
        }
    }
}

// A walk over JSON text that follows its nesting without building anything; each step
// returns false on text it does not follow.
class JsonScan {
public:
    explicit JsonScan(std::string_view text) : text_(text) {}

    std::size_t at() const { return at_; }
    // Where the next token starts.
    std::size_t Next() {
        SkipSpace();
        return at_;
    }
    // On a mismatch only white space has been passed, so the caller can try another character at
    // the same place.
    bool Take(char c) {
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool Peek(char c) {
        SkipSpace();
        return at_ < text_.size() && text_[at_] == c;
    }
    // A string without escapes (keys with escapes are left to the full parser).
    bool PlainString(std::string_view& out) {
        if (!Take('"')) return false;
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\\') ++at_;
        // Running out of text and meeting a backslash both end up here and fail.
        if (at_ >= text_.size() || text_[at_] != '"') return false;
        // The length uses the position of the closing quote, and the increment then moves the scan
        // past it.
        out = text_.substr(start, at_++ - start);
        return true;
    }
    // Finds where a value ends without judging it: opening and closing brackets are counted but
    // their kinds are not compared. The text still goes through tinygltf's parser afterwards.
    bool SkipValue() {
        SkipSpace();
        if (at_ >= text_.size()) return false;
        if (text_[at_] == '"') return SkipString();
        if (text_[at_] != '{' && text_[at_] != '[') {
            const std::size_t start = at_;
            while (at_ < text_.size() && !Space(text_[at_]) && text_[at_] != ',' && text_[at_] != ']' && text_[at_] != '}') ++at_;
            return at_ > start;
        }
        int depth = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // Strings are passed over whole, so a bracket inside one, as in {"a":"}"}, does not
            // change the depth.
            if (c == '"') {
                if (!SkipString()) return false;
                continue;
            }
            ++at_;
            if (c == '{' || c == '[') ++depth;
            else if ((c == '}' || c == ']') && --depth == 0) return true;
        }
        return false;
    }

private:
    static bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void SkipSpace() {
        while (at_ < text_.size() && Space(text_[at_])) ++at_;
    }
    // Expects to stand on the opening quote. A backslash takes the next character with it, so an
    // escaped quote does not end the string.
    bool SkipString() {
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] == '\\') ++at_;
            else if (text_[at_] == '"') return ++at_, true;
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The usual ".glb" without parsing its JSON twice: buffer 0 is found by a scan of the text
// and given its stand-in in place. Anything else — escaped keys, images, a buffer 0 with an
// address, text the scan does not follow — returns false for the full parse to handle.
bool StandInByScan(std::string_view json, std::span<const unsigned char> binary, bool hasBinary, Prepared& prepared) {
    JsonScan scan(json);
    if (!scan.Take('{')) return false;
    // Zero can stand for not found in both open and lengthEnd, because the document's own opening
    // brace always comes before them.
    std::size_t open = 0, lengthStart = 0, lengthEnd = 0;
    std::uint64_t length = 0;
    bool first = true;
    while (!scan.Peek('}')) {
        std::string_view key;
        if ((!first && !scan.Take(',')) || !scan.PlainString(key) || !scan.Take(':')) return false;
        first = false;
        // Images need their entries rewritten, and a second "buffers" key would make it unclear
        // which one counts; both are left to the full parse.
        if (key == "images" || (key == "buffers" && open)) return false;
        if (key != "buffers") {
            if (!scan.SkipValue()) return false;
            continue;
        }
        if (!scan.Take('[') || !scan.Peek('{')) return false;
        open = scan.Next();
        scan.Take('{');
        for (bool firstField = true; !scan.Peek('}'); firstField = false) {
            std::string_view field;
            if ((!firstField && !scan.Take(',')) || !scan.PlainString(field) || !scan.Take(':')) return false;
            // A buffer with an address does not use the chunk, and a repeated length has no single
            // place to patch.
            if (field == "uri" || (field == "byteLength" && lengthEnd)) return false;
            // Next moves past white space first, so the range taken covers the number alone.
            const std::size_t start = scan.Next();
            if (!scan.SkipValue()) return false;
            if (field != "byteLength") continue;
            const std::string_view digits = json.substr(start, scan.at() - start);
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
            // The whole token must be a plain unsigned number. For 12.0 or 1e3 the conversion
            // stops early, and for -5 it fails; each falls back to the full parse.
            if (error != std::errc() || end != digits.data() + digits.size()) return false;
            lengthStart = start, lengthEnd = scan.at();
        }
        scan.Take('}');
        // The remaining buffers of the array are passed over and later copied as they are.
        while (scan.Take(','))
            if (!scan.SkipValue()) return false;
        if (!scan.Take(']')) return false;
    }
    if (!open || !lengthEnd) return false;
    // The first point with an outside effect. Every return of false lies above it, so a scan that
    // gives up leaves prepared as it was.
    UseBinaryChunk(length, binary, hasBinary, prepared);
    prepared.json.reserve(json.size() + 64);
    // {"buffers":[{"byteLength":840}]} becomes the same text with an address put after the inner
    // brace and 840 replaced by 1. The comma behind the address is right because byteLength is
    // known to follow. Everything else is copied unchanged.
    prepared.json.append(json.substr(0, open + 1)).append("\"uri\":\"").append(kStandInBuffer).append("\",");
    prepared.json.append(json.substr(open + 1, lengthStart - open - 1)).append("1").append(json.substr(lengthEnd));
    return true;
}

// Parses the JSON and puts in the stand-ins.
Prepared Prepare(std::string_view json, std::span<const unsigned char> binary, bool glb, bool hasBinary) {
    Prepared prepared;
    // The scan is tried for binary files only; text files, and whatever it declines, go through
    // the full parse.
    if (!glb || !StandInByScan(json, binary, hasBinary, prepared)) {
        try {
            nlohmann::json doc = nlohmann::json::parse(json);
            if (!doc.is_object()) Fail("its JSON is not an object");
            // A ModelError thrown in here is not a JSON exception, so it passes the catch below
            // and keeps its own message.
            StandIn(doc, binary, glb, hasBinary, prepared);
            prepared.json = doc.dump();
        } catch (const nlohmann::json::exception& e) {
            Fail("its JSON cannot be parsed ({})", e.what());
        }
    }
    // The loader takes the length as an unsigned int, and a longer text would be cut by the
    // conversion.
    if (prepared.json.size() > UINT32_MAX) Fail("its JSON is too large");
    return prepared;
}

// tinygltf's image decoding, except for the images whose stand-ins are decoded later from
// their buffer views.
bool DecodeImage(tinygltf::Image* image, int index, std::string* error, std::string* warning, int width, int height,
                 const unsigned char* bytes, int size, void* prepared) {
    // Reporting success with no pixels lets the parse go on. The real decoding happens in
    // DecodedImage, and only for images that a material in use asks for.
    if (static_cast<const Prepared*>(prepared)->imageViews.contains(index)) return true;
    // The user pointer carries Prepared in this program, so it is not handed on to tinygltf's own
    // decoder.
    return tinygltf::LoadImageData(image, index, error, warning, width, height, bytes, size, nullptr);
}

}  // namespace

// Turns a parsed glTF document into a Model, checking every index and byte range it follows.
class GltfReader {
public:
    // The parsed document, the prepared data and the model are all held by reference and must
    // outlive the reader.
    GltfReader(const tinygltf::Model& gltf, const Prepared& prepared, Model& model)
        : gltf_(gltf), prepared_(prepared), model_(model) {
        // Spans are kept in the order of the document's buffers, so a view's buffer number works
        // directly, whether the bytes come from the chunk or from tinygltf.
        for (std::size_t i = 0; i < gltf.buffers.size(); ++i)
            buffers_.push_back(i == 0 && prepared.binaryBuffer ? prepared.binary : std::span(gltf.buffers[i].data));
    }

    void Read() {
        // Meshes, materials and textures are read as the nodes name them; a mesh that no node uses
        // is not read and its faults are not reported.
        ReadNodes();
        ReadAnimations();
    }

private:
    // ---- accessors ----

    // The bytes of element `i` of an accessor, after checking that every element lies inside
    // its buffer.
    struct View {
        // Points at the first element in memory the reader does not own; element i starts i
        // strides further on.
        const unsigned char* data = nullptr;
        std::size_t stride = 0;
        std::size_t count = 0;
        int componentType = 0;
        int components = 0;
        bool normalized = false;
    };

    // The bytes of buffer view `index`, checked to lie inside its buffer.
    std::span<const unsigned char> ViewBytes(int index, const char* what) const {
        if (index < 0 || index >= static_cast<int>(gltf_.bufferViews.size())) Fail("{}: buffer view {} out of range", what, index);
        const tinygltf::BufferView& bv = gltf_.bufferViews[index];
        if (bv.buffer < 0 || bv.buffer >= static_cast<int>(buffers_.size()))
            Fail("{}: buffer view {} has buffer {} out of range", what, index, bv.buffer);
        const std::span<const unsigned char> bytes = buffers_[bv.buffer];
        // The sum of offset and length could wrap and pass, so the length is compared with the
        // room left. In a 100-byte buffer, offset 90 with length 20 fails because only 10 bytes
        // remain.
        if (bv.byteOffset > bytes.size() || bv.byteLength > bytes.size() - bv.byteOffset)
            Fail("{}: buffer view {} runs past the end of buffer {}", what, index, bv.buffer);
        return bytes.subspan(bv.byteOffset, bv.byteLength);
    }

    View Access(int index, const char* what) const {
        if (index < 0 || index >= static_cast<int>(gltf_.accessors.size()))
            Fail("{}: accessor {} out of range", what, index);
        const tinygltf::Accessor& a = gltf_.accessors[index];
        if (a.sparse.isSparse) Fail("{}: accessor {} is sparse (not supported)", what, index);
        const std::span<const unsigned char> view = ViewBytes(a.bufferView, what);
        const tinygltf::BufferView& bv = gltf_.bufferViews[a.bufferView];
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (componentSize <= 0 || components <= 0) Fail("{}: accessor {} has an unknown element type", what, index);
        const std::size_t elementSize = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
        // A stride of 0 means elements without gaps. Positions interleaved with normals have an
        // element size of 12 and a stride of 24.
        const std::size_t stride = bv.byteStride ? bv.byteStride : elementSize;
        if (stride < elementSize) Fail("{}: buffer view {} has a stride below its element size", what, a.bufferView);
        // Every element must fit inside the view.
        if (a.count > 0) {
            // The last element needs its own size, not a whole stride. In a 100-byte view with
            // offset 4, size 12 and stride 24, (100 - 4 - 12) / 24 is 3, so 4 elements fit.
            // Dividing avoids a product that could overflow for a huge count.
            if (a.byteOffset > view.size() || elementSize > view.size() - a.byteOffset ||
                (a.count - 1) > (view.size() - a.byteOffset - elementSize) / stride)
                Fail("{}: accessor {} runs past the end of buffer view {}", what, index, a.bufferView);
        }
        // The offset of an empty accessor was not checked above, so it is not added to the
        // pointer.
        return {view.data() + (a.count > 0 ? a.byteOffset : 0), stride, a.count, a.componentType, components, a.normalized};
    }

    // Maps whole numbers to 0..1 or -1..1. An unsigned byte of 255 gives 1, and a signed -128,
    // which would come to about -1.008, is raised to -1. Values are copied out because an address
    // may be unaligned. The element number is not checked here; callers stay below the view's
    // count.
    static float Component(const View& v, std::size_t element, int component) {
        const unsigned char* p = v.data + element * v.stride;
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p + component * 4, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[component] / 255.f;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                return std::max(static_cast<signed char>(p[component]) / 127.f, -1.f);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p + component * 2, 2);
                return s / 65535.f;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t s;
                std::memcpy(&s, p + component * 2, 2);
                return std::max(s / 32767.f, -1.f);
            }
            default: return 0.f;
        }
    }

    // Float elements of exactly `components` values (integers only when normalised).
    View Floats(int index, int components, const char* what) const {
        View v = Access(index, what);
        if (v.components != components) Fail("{}: accessor {} has {} components, not {}", what, index, v.components, components);
        if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !v.normalized)
            Fail("{}: accessor {} is neither float nor normalised", what, index);
        return v;
    }

    // Reads the N-float elements of accessor `index` into `out` in one pass, each checked to
    // be finite and its last component turned on the way (mirrored or flipped).
    template <int N, LastComponent turn = LastComponent::Kept, typename T>
    void ReadInto(int index, const char* what, std::vector<T>& out) const {
        // The elements are written as raw bytes, so T may hold nothing but its N floats.
        static_assert(sizeof(T) == N * sizeof(float));
        const View v = Floats(index, N, what);
        bool finite = true;
        if (v.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && v.stride == N * sizeof(float)) {
            // Copied whole, then turned in place. Aligned bytes go in as a range of T (every T
            // here is plain floats), which fills the new array without zeroing it first.
            if (reinterpret_cast<std::uintptr_t>(v.data) % alignof(T) == 0) {
                const T* first = reinterpret_cast<const T*>(v.data);
                out.assign(first, first + v.count);
            } else {
                out.resize(v.count);
                std::memcpy(out.data(), v.data, v.count * sizeof(T));
            }
            // Works on the copy in out, not on the file's bytes, which another accessor may read
            // again and would find already turned.
            finite = TurnFinite<N, turn>(reinterpret_cast<unsigned char*>(out.data()), v.count);
        } else {
            out.resize(v.count);
            auto* to = reinterpret_cast<unsigned char*>(out.data());
            for (std::size_t i = 0; i < v.count; ++i, to += sizeof(T)) {
                std::uint32_t f[N];
                for (int c = 0; c < N; ++c) {
                    const float value = Component(v, i, c);
                    // Gathers the answer without leaving the loop; the error is raised once,
                    // below, for both branches.
                    finite &= std::isfinite(value);
                    f[c] = Turned<turn>(std::bit_cast<std::uint32_t>(value), c == N - 1);
                }
                std::memcpy(to, f, sizeof f);
            }
        }
        if (!finite) Fail("{}: accessor {} holds a value that is not finite", what, index);
    }

    template <typename T, int N>
    std::vector<T> ReadVectors(int index, const char* what) const {
        // Values come back in glTF's own space. Callers convert them where needed, as
        // ReadAnimations does for positions and rotations.
        std::vector<T> out;
        ReadInto<N>(index, what, out);
        return out;
    }

    // The triangle list of accessor `index`, each triangle's winding turned (the mirror into
    // the engine's space turns it back), every index checked against `vertexCount`.
    std::vector<std::uint32_t> ReadTriangleIndices(int index, std::size_t vertexCount, const std::string& mesh) const {
        View v = Access(index, "indices");
        if (v.components != 1) Fail("indices: accessor {} is not scalar", index);
        // Comes before any copying, because the vector loops take three indices at a time without
        // checking for a shorter rest.
        if (v.count % 3 != 0) Fail("mesh '{}': {} indices do not make whole triangles", mesh, v.count);
        std::vector<std::uint32_t> out(v.count);
        bool inRange;
        switch (v.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: inRange = CopyTurnedIndices<std::uint8_t>(v, out.data(), vertexCount); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: inRange = CopyTurnedIndices<std::uint16_t>(v, out.data(), vertexCount); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: inRange = CopyTurnedIndices<std::uint32_t>(v, out.data(), vertexCount); break;
            default: Fail("indices: accessor {} is not of unsigned integers", index);
        }
        if (!inRange)
            Fail("indices: index {} out of range of {} vertices", *std::max_element(out.begin(), out.end()), vertexCount);
        return out;
    }

    template <typename T>
    static bool CopyTurnedIndices(const View& v, std::uint32_t* to, std::size_t vertexCount) {
        // Lists of 16-bit or 32-bit indices without gaps take the vector loops; a byte list has no
        // such loop and falls through.
        if (v.stride == sizeof(T)) {
            if constexpr (sizeof(T) == 2) return CopyTurnedTriangles16(v.data, v.count, to, vertexCount);
            if constexpr (sizeof(T) == 4) return CopyTurnedTriangles32(v.data, v.count, to, vertexCount);
        }
        // Bytes, or gaps between the indices: one index at a time.
        bool inRange = true;
        for (std::size_t i = 0; i < v.count; ++i) {
            T value;
            std::memcpy(&value, v.data + i * v.stride, sizeof value);
            inRange &= value < vertexCount;
            // Places 0, 1, 2 are written to 0, 2, 1 and places 3, 4, 5 to 3, 5, 4: the same swap
            // the vector loops make.
            to[i % 3 == 0 ? i : i % 3 == 1 ? i + 1 : i - 1] = value;
        }
        return inRange;
    }

    // ---- meshes and materials ----

    std::shared_ptr<Texture2D> TextureAt(int index) {
        // A negative index means that the material names no texture; the null result makes
        // MaterialAt leave the main texture alone.
        if (index < 0) return nullptr;
        if (index >= static_cast<int>(gltf_.textures.size())) Fail("material: texture {} out of range", index);
        int source = gltf_.textures[index].source;
        if (source < 0 || source >= static_cast<int>(gltf_.images.size()))
            Fail("texture {}: image {} out of range", index, source);
        // Kept by image rather than by texture, so two textures that name one image share a single
        // Texture2D.
        if (auto it = images_.find(source); it != images_.end()) return it->second;
        // Lives here because DecodedImage may return a reference to it, which the copying below
        // still uses.
        tinygltf::Image decoded;
        const tinygltf::Image& image = DecodedImage(source, decoded);
        // The loops below index the pixels without further checks, so the byte count must match
        // the size exactly. The product is formed in size_t to keep it from overflowing int.
        if (image.bits != 8 || image.component < 1 || image.component > 4 || image.width <= 0 || image.height <= 0 ||
            image.image.size() != static_cast<std::size_t>(image.width) * image.height * image.component)
            Fail("image {}: not decoded as 8-bit pixels", source);
        auto texture = std::make_shared<Texture2D>(image.width, image.height,
                                                   image.name.empty() ? model_.name_ + " image " + std::to_string(source) : image.name);
        std::vector<std::uint8_t>& pixels = texture->MutablePixels();
        const int n = image.component;
        for (int y = 0; y < image.height; ++y) {
            // Rows are stored bottom first: with a height of 4, row 0 is taken from source row 3.
            // This goes with the flipped v coordinate in ReadPrimitive; changing one alone turns
            // textures upside down.
            const unsigned char* row = image.image.data() + static_cast<std::size_t>(image.height - 1 - y) * image.width * n;
            for (int x = 0; x < image.width; ++x) {
                const unsigned char* s = row + static_cast<std::size_t>(x) * n;
                std::uint8_t* d = pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
                d[0] = s[0];
                // One or two components mean grey, repeated in red, green and blue. Alpha comes
                // from the second of two or the fourth of four, and is 255 otherwise.
                d[1] = n >= 3 ? s[1] : s[0];
                d[2] = n >= 3 ? s[2] : s[0];
                d[3] = n == 4 ? s[3] : n == 2 ? s[1] : 255;
            }
        }
        texture->MarkChanged();
        images_.emplace(source, texture);
        return texture;
    }

    // Image `index`, decoded here into `decoded` when its file lies in a buffer view.
    const tinygltf::Image& DecodedImage(int index, tinygltf::Image& decoded) const {
        auto view = prepared_.imageViews.find(index);
        if (view == prepared_.imageViews.end()) return gltf_.images[index];
        const std::span<const unsigned char> bytes = ViewBytes(view->second, "image");
        // The decoder takes the size as an int, which a larger span would not fit.
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) Fail("image {}: its file is too large", index);
        // Starts from the parsed entry, so its name is kept when the pixels are filled in.
        decoded = gltf_.images[index];
        std::string error, warning;
        if (!tinygltf::LoadImageData(&decoded, index, &error, &warning, 0, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr))
            Fail("image {}: {}", index, error.empty() ? "cannot be decoded" : FirstLine(error));
        return decoded;
    }

    std::shared_ptr<Material> MaterialAt(int index) {
        // A primitive without a material arrives as a negative index. It is cached like the
        // others, so all such primitives of one file share a single "Default" material.
        if (auto it = materials_.find(index); it != materials_.end()) return it->second;
        auto material = Material::Create("Lit", index < 0 ? "Default" : "");
        if (index >= static_cast<int>(gltf_.materials.size())) Fail("primitive: material {} out of range", index);
        if (index >= 0) {
            const tinygltf::Material& m = gltf_.materials[index];
            material->SetName(m.name.empty() ? "Material " + std::to_string(index) : m.name);
            const auto& pbr = m.pbrMetallicRoughness;
            // A list of another size is left out, and the material keeps the colour it was created
            // with.
            if (pbr.baseColorFactor.size() == 4)
                material->SetColor(Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                                         static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])));
            if (auto texture = TextureAt(pbr.baseColorTexture.index)) material->SetMainTexture(texture);
            if (m.emissiveFactor.size() == 3)
                material->MaterialProperties::SetColor(
                    "_EmissionColor", Color(static_cast<float>(m.emissiveFactor[0]), static_cast<float>(m.emissiveFactor[1]),
                                            static_cast<float>(m.emissiveFactor[2]), 1.f));
            // Glossiness runs opposite to roughness: a roughness of 0.25 becomes 0.75. The clamp
            // catches factors outside 0..1.
            material->SetFloat("_Glossiness", std::clamp(1.f - static_cast<float>(pbr.roughnessFactor), 0.f, 1.f));
            // Any other mode, plain opaque included, keeps the queue the material was created
            // with.
            if (m.alphaMode == "MASK") {
                material->SetRenderQueue(RenderQueue::kAlphaTest);
                material->SetFloat("_Cutoff", static_cast<float>(m.alphaCutoff));
            } else if (m.alphaMode == "BLEND") {
                material->SetRenderQueue(RenderQueue::kTransparent);
            }
        }
        materials_.emplace(index, material);
        return material;
    }

    ModelPart ReadPrimitive(const tinygltf::Primitive& p, const std::string& name) {
        // tinygltf leaves the mode at -1 when the file gives none, and glTF's default is a
        // triangle list.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) Fail("mesh '{}': only triangle lists are supported", name);
        // Gives -1 for an attribute the primitive lacks, so the tests below treat it like an index
        // that is not set.
        auto attribute = [&](const char* key) {
            auto it = p.attributes.find(key);
            return it == p.attributes.end() ? -1 : it->second;
        };
        const int position = attribute("POSITION");
        if (position < 0) Fail("mesh '{}': no POSITION attribute", name);
        // Into the engine's space as they are read: z mirrored, v from the bottom.
        auto mesh = std::make_shared<Mesh>(name);
        ReadInto<3, LastComponent::Negated>(position, "POSITION", mesh->vertices);
        const std::size_t n = mesh->vertices.size();
        // The arrays run in parallel, element i of each belonging to vertex i, so a shorter one
        // would be read past its end.
        auto sameCount = [&](std::size_t count, const char* what) {
            if (count != n) Fail("mesh '{}': {} has {} elements for {} vertices", name, what, count, n);
        };
        if (int normal = attribute("NORMAL"); normal >= 0) {
            ReadInto<3, LastComponent::Negated>(normal, "NORMAL", mesh->normals);
            sameCount(mesh->normals.size(), "NORMAL");
        }
        if (int uv = attribute("TEXCOORD_0"); uv >= 0) {
            ReadInto<2, LastComponent::FromOne>(uv, "TEXCOORD_0", mesh->uv);
            sameCount(mesh->uv.size(), "TEXCOORD_0");
        }
        if (int color = attribute("COLOR_0"); color >= 0) {
            View v = Access(color, "COLOR_0");
            if (v.components != 3 && v.components != 4) Fail("mesh '{}': COLOR_0 is neither vec3 nor vec4", name);
            if (v.components == 4) {
                ReadInto<4>(color, "COLOR_0", mesh->colors);
            } else {
                // Colours without alpha are read as vec3s and then widened, since the mesh keeps
                // four components; they become opaque.
                const std::vector<Vector3> rgb = ReadVectors<Vector3, 3>(color, "COLOR_0");
                mesh->colors.reserve(rgb.size());
                for (const Vector3& c : rgb) mesh->colors.emplace_back(c.x, c.y, c.z, 1.f);
            }
            sameCount(mesh->colors.size(), "COLOR_0");
        }
        if (p.indices >= 0) {
            mesh->indices = ReadTriangleIndices(p.indices, n, name);
        } else {
            // Without an index list the vertices themselves are the triangles, three in a row.
            // They get indices 0, 2, 1, then 3, 5, 4, the same turn of winding that an index list
            // receives, because mirroring z reverses which side faces out.
            if (n % 3 != 0) Fail("mesh '{}': {} indices do not make whole triangles", name, n);
            mesh->indices.resize(n);
            for (std::size_t i = 0; i < n; i += 3)
                mesh->indices[i] = static_cast<std::uint32_t>(i), mesh->indices[i + 1] = static_cast<std::uint32_t>(i + 2),
                mesh->indices[i + 2] = static_cast<std::uint32_t>(i + 1);
        }
        mesh->MarkChanged();
        return {mesh, MaterialAt(p.material)};
    }

    std::vector<ModelPart> MeshAt(int index) {
        // Only the upper end is tested; ReadNodes calls this with an index of 0 or more.
        if (index >= static_cast<int>(gltf_.meshes.size())) Fail("node: mesh {} out of range", index);
        // Nodes that share a mesh get the same parts back, so the vertex data exists once.
        if (auto it = meshes_.find(index); it != meshes_.end()) return it->second;
        const tinygltf::Mesh& m = gltf_.meshes[index];
        const std::string name = m.name.empty() ? "Mesh " + std::to_string(index) : m.name;
        std::vector<ModelPart> parts;
        // A primitive has one material, so each becomes a part of its own; all of them carry the
        // mesh's name.
        for (const tinygltf::Primitive& p : m.primitives) parts.push_back(ReadPrimitive(p, name));
        meshes_.emplace(index, parts);
        return parts;
    }

    // ---- nodes ----

    void ReadNodes() {
        const int count = static_cast<int>(gltf_.nodes.size());
        // Sized once before the loop, so the reference to a node taken below stays valid
        // throughout.
        model_.nodes_.resize(count);
        std::vector<int> parentOf(count, -1);
        for (int i = 0; i < count; ++i) {
            const tinygltf::Node& n = gltf_.nodes[i];
            ModelNode& node = model_.nodes_[i];
            node.name = n.name.empty() ? "Node " + std::to_string(i) : n.name;
            for (int child : n.children) {
                if (child < 0 || child >= count) Fail("node '{}': child {} out of range", node.name, child);
                // Also catches a child listed twice by one node, since the first mention has
                // already set its parent.
                if (child == i || parentOf[child] >= 0) Fail("node '{}': child {} has more than one parent", node.name, child);
                parentOf[child] = i;
                node.children.push_back(child);
            }
            if (n.matrix.size() == 16) {
                Matrix4x4 m;
                // glTF lists matrices column by column, and the first subscript here is the
                // column: element 12 lands in m[3][0], the x of the translation.
                for (int c = 0; c < 16; ++c) m[c / 4][c % 4] = static_cast<float>(n.matrix[c]);
                const Matrix4x4 mirror = glm::scale(Matrix4x4(1.f), Vector3(1, 1, -1));
                // The mirror is its own inverse, so applying it on both sides expresses the same
                // transform in the mirrored space. A translation of (1, 2, 3) becomes (1, 2, -3).
                m = mirror * m * mirror;
                Vector3 skew;
                Vector4 perspective;
                // The call also yields skew and perspective, which are not kept.
                glm::decompose(m, node.scale, node.rotation, node.position, skew, perspective);
            } else {
                if (n.translation.size() == 3)
                    node.position = GltfSpace::Point({static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                                      static_cast<float>(n.translation[2])});
                // The file stores x, y, z, w while the constructor takes w first, hence index 3 at
                // the front.
                if (n.rotation.size() == 4)
                    node.rotation = glm::normalize(GltfSpace::Rotation(
                        Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                   static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))));
                if (n.scale.size() == 3)
                    node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
            }
            // The dot product of a vector with itself is not finite as soon as one component is
            // not, so one test covers them all. It also refuses components near 1e20, whose
            // squares overflow a float.
            if (!std::isfinite(glm::dot(node.position, node.position)) || !std::isfinite(glm::dot(node.scale, node.scale)) ||
                !std::isfinite(glm::dot(node.rotation, node.rotation)))
                Fail("node '{}': its transform is not finite", node.name);
            if (n.mesh >= 0) node.parts = MeshAt(n.mesh);
        }
        // A parent chain that loops back on itself never reaches a root.
        for (int i = 0; i < count; ++i) {
            // A chain without a loop has fewer links than there are nodes, so among 3 nodes a
            // fourth step proves a loop.
            int steps = 0;
            for (int p = parentOf[i]; p >= 0; p = parentOf[p])
                if (++steps > count) Fail("node '{}': its parents form a loop", model_.nodes_[i].name);
        }
        // A file that names no default scene uses its first one.
        int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
        if (!gltf_.scenes.empty()) {
            if (scene >= static_cast<int>(gltf_.scenes.size())) Fail("default scene {} out of range", scene);
            for (int root : gltf_.scenes[scene].nodes) {
                if (root < 0 || root >= count) Fail("scene: node {} out of range", root);
                // Such a node could be built twice, once as a root and once below its parent.
                if (parentOf[root] >= 0) Fail("scene: node '{}' is a child and a root", model_.nodes_[root].name);
                model_.roots_.push_back(root);
            }
        } else {
            // A file without scenes shows every node that has no parent.
            for (int i = 0; i < count; ++i)
                if (parentOf[i] < 0) model_.roots_.push_back(i);
        }
        if (model_.roots_.empty()) Fail("the scene has no nodes");
        // Paths below the instance's root, for animation tracks.
        paths_.assign(count, {});
        inScene_.assign(count, false);
        // Must agree with BuildObjects. A single root becomes the instance's own root, so its path
        // is empty and its child is just "Leg". Several roots sit below an added object, so the
        // path starts with their names, as in "Hips/Leg".
        const bool singleRoot = model_.roots_.size() == 1;
        for (int root : model_.roots_) MarkPaths(root, singleRoot ? "" : model_.nodes_[root].name);
    }

    // Visits everything below a root and notes it as part of the scene. Nodes it does not reach
    // keep an empty path, which is why inScene_ is needed to tell them from the root.
    void MarkPaths(int node, const std::string& path) {
        inScene_[node] = true;
        paths_[node] = path;
        for (int child : model_.nodes_[node].children)
            MarkPaths(child, path.empty() ? model_.nodes_[child].name : path + "/" + model_.nodes_[child].name);
    }

    // ---- animations ----

    void ReadAnimations() {
        // The model is left without a controller, and BuildObjects then adds no Animator.
        if (gltf_.animations.empty()) return;
        // All animations go into one layer, each as a state named after it.
        AnimatorLayerDefinition layer;
        for (std::size_t a = 0; a < gltf_.animations.size(); ++a) {
            const tinygltf::Animation& animation = gltf_.animations[a];
            AnimatorStateDefinition state;
            state.name = animation.name.empty() ? "Animation " + std::to_string(a) : animation.name;
            state.loop = true;
            float length = 0;
            for (const tinygltf::AnimationChannel& channel : animation.channels) {
                if (channel.target_path == "weights") continue;  // no morph targets
                if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size()))
                    Fail("animation '{}': sampler {} out of range", state.name, channel.sampler);
                if (channel.target_node < 0 || channel.target_node >= static_cast<int>(model_.nodes_.size()))
                    Fail("animation '{}': node {} out of range", state.name, channel.target_node);
                // The empty path of a node outside the scene would otherwise aim the track at the
                // instance's root.
                if (!inScene_[channel.target_node]) continue;
                const tinygltf::AnimationSampler& sampler = animation.samplers[channel.sampler];
                AnimationTrackDefinition track;
                track.path = paths_[channel.target_node];
                track.type = "Transform";
                track.interpolation = sampler.interpolation == "STEP" ? "Constant" : "Linear";
                // Cubic-spline outputs hold (in-tangent, value, out-tangent) per key: the values are kept.
                const bool cubic = sampler.interpolation == "CUBICSPLINE";
                std::vector<float> times;
                {
                    View t = Floats(sampler.input, 1, "animation input");
                    for (std::size_t i = 0; i < t.count; ++i) {
                        float time = Component(t, i, 0);
                        // The order matters further down, where the last time is taken as the end
                        // of the track.
                        if (!std::isfinite(time) || time < 0 || (!times.empty() && time < times.back()))
                            Fail("animation '{}': key times must be finite, positive and increasing", state.name);
                        times.push_back(time);
                    }
                }
                // A channel without keys adds no track, and its outputs are not looked at.
                if (times.empty()) continue;
                // For a cubic spline, key k reads values[3k + 1], the middle of its three: key 2
                // reads element 7. Otherwise key k reads element k.
                const std::size_t stride = cubic ? 3 : 1, offset = cubic ? 1 : 0;
                auto checkCount = [&](std::size_t values) {
                    // Five keys need 5 values, or 15 for a cubic spline. The loops below index by
                    // key without another check, so this has to come first.
                    if (values != times.size() * stride)
                        Fail("animation '{}': {} values for {} key times", state.name, values, times.size());
                };
                if (channel.target_path == "rotation") {
                    track.property = "localRotation";
                    auto values = ReadVectors<Vector4, 4>(sampler.output, "animation output");
                    checkCount(values.size());
                    Quaternion previous = QuatIdentity();
                    for (std::size_t k = 0; k < times.size(); ++k) {
                        const Vector4& v = values[k * stride + offset];
                        Quaternion q = GltfSpace::Rotation(Quaternion(v.w, v.x, v.y, v.z));
                        // A quaternion and its negative are the same rotation. Each key is
                        // compared with the one before it as already flipped, so the chosen signs
                        // carry through the whole track.
                        if (k > 0 && glm::dot(q, previous) < 0) q = -q;  // blend along the short way
                        previous = q;
                        track.keys.push_back({times[k], q.x, q.y, q.z, q.w});
                    }
                } else if (channel.target_path == "translation" || channel.target_path == "scale") {
                    const bool translation = channel.target_path == "translation";
                    track.property = translation ? "localPosition" : "localScale";
                    auto values = ReadVectors<Vector3, 3>(sampler.output, "animation output");
                    checkCount(values.size());
                    for (std::size_t k = 0; k < times.size(); ++k) {
                        Vector3 v = values[k * stride + offset];
                        // Mirroring z moves points but leaves the scale along each axis as it is,
                        // so scales are not converted.
                        if (translation) v = GltfSpace::Point(v);
                        track.keys.push_back({times[k], v.x, v.y, v.z});
                    }
                } else {
                    Fail("animation '{}': unknown target '{}'", state.name, channel.target_path);
                }
                // The state lasts as long as its longest track.
                length = std::max(length, times.back());
                state.tracks.push_back(std::move(track));
            }
            // A state with no tracks, or with a single key at time 0, gets a length of one second
            // instead of zero.
            state.length = length > 0 ? length : 1.f;
            layer.states.push_back(std::move(state));
        }
        AnimatorDefinition definition;
        definition.layers.push_back(std::move(layer));
        model_.animations_ = AnimatorController::Create(definition, model_.name_);
        if (!model_.animations_) Fail("its animations do not make an animator");
    }

    const tinygltf::Model& gltf_;
    const Prepared& prepared_;
    std::vector<std::span<const unsigned char>> buffers_;
    Model& model_;
    // These three maps go from an index in the file to what was made of it, so that repeated uses
    // share one object. They last for the reading of one file.
    std::map<int, std::shared_ptr<Texture2D>> images_;
    std::map<int, std::shared_ptr<Material>> materials_;
    std::map<int, std::vector<ModelPart>> meshes_;
    std::vector<std::string> paths_;
    std::vector<bool> inScene_;
};

namespace {

// Built on first use and then shared by every placeholder.
std::shared_ptr<Mesh> PlaceholderMesh() {
    static const std::shared_ptr<Mesh> mesh = PrimitiveMesh::Cube();
    return mesh;
}

// The file's bytes, read straight into `bytes`, or why they cannot be read.
bool ReadWholeFile(const std::string& file, std::string& bytes, std::string& error) {
    // Opened at the end, so that the position is the file's size and the string can be sized once.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size >= 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
    }
    // Covers both a size that could not be told and a read that came up short.
    if (size < 0 || !in) {
        error = "cannot be read";
        return false;
    }
    return true;
}

// Buffers and images a ".gltf" names by address must lie in its own folder: a file from
// elsewhere must not be able to make the app read any file it can reach.
bool InsideFolder(const std::string& file, const std::string& folder) {
    // With an error code the path functions report trouble instead of throwing, and any trouble
    // counts as outside.
    std::error_code ec;
    // Resolves ".." and symbolic links before comparing, so a path that only looks as if it lay in
    // the folder is judged by where it leads.
    const std::filesystem::path f = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    const std::filesystem::path d = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
    if (ec) return false;
    // Compares whole path components, not characters: "/models/car2/a.bin" is not inside
    // "/models/car". The folder contains the file when all its own components were matched.
    auto [end, unused] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end();
}

// Reaches ReadInFolder through tinygltf's user pointer.
struct FolderBound {
    std::string folder;
};


bool ReadInFolder(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* bound) {
    if (!InsideFolder(file, static_cast<FolderBound*>(bound)->folder)) {
        if (err) *err += "'" + file + "' lies outside the model's folder\n";
        return false;
    }
    // Runs only after the folder check has passed, so a refused file is not opened here.
    return tinygltf::ReadWholeFile(out, err, file, nullptr);
}

// Stands in for tinygltf's path expansion and expands nothing, so the address is used as written.
std::string SamePath(const std::string& file, void*) { return file; }

bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// The transparent comparison lets LoadModel look up a string_view without building a string.
struct ModelCache {
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models;
};

}  // namespace

// Builds an ordinary one-node model, so callers can instantiate it without a special case. It is a
// magenta cube at 0.3 scale, named after the file, and its flag tells it from a real model.
std::shared_ptr<const Model> Model::Placeholder(std::string_view file) {
    auto model = std::make_shared<Model>();
    model->name_ = StemOf(file);
    model->placeholder_ = true;
    auto material = Material::Create("Lit", "Missing model");
    material->SetColor(Color(1.f, 0.f, 1.f, 1.f));
    ModelNode node;
    node.name = model->name_;
    node.scale = {0.3f, 0.3f, 0.3f};
    node.parts.push_back({PlaceholderMesh(), material});
    model->nodes_.push_back(std::move(node));
    model->roots_.push_back(0);
    return model;
}

std::shared_ptr<const Model> Model::Load(std::string_view path) {
    // A path starting with a slash is used as it is; any other is looked up among the resources.
    std::string file = !path.empty() && path.front() == '/' ? std::string(path) : Resources::FindFile(path);
    std::string bytes, error;
    if (!ReadWholeFile(file, bytes, error)) {
        Log::Error("Model: {}: {}", file, error);
        return Placeholder(file);
    }
    return FromMemory(bytes, file);
}

std::shared_ptr<const Model> Model::FromMemory(const std::string& bytes, std::string_view file) {
    // The first four bytes decide the format, not the extension. A binary file under another name
    // is still read as binary, while a ".glb" without the magic is refused.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    std::string error;
    if (!binary && std::filesystem::path(file).extension() == ".glb") {
        error = "not a binary glTF file (wrong magic)";
    } else {
        try {
            std::string_view json = bytes;
            std::span<const unsigned char> chunk;
            bool hasChunk = false;
            if (binary) SplitGlb(bytes, json, chunk, hasChunk);
            // Both the loader and the reader keep its address, so it has to stay in place until
            // Read has finished.
            Prepared prepared = Prepare(json, chunk, binary, hasChunk);
            tinygltf::TinyGLTF loader;
            std::string warning;
            const std::string baseDir = std::filesystem::path(file).parent_path().string();
            // An empty folder, from a bare file name, is taken by InsideFolder as the current one.
            FolderBound bound{baseDir};
            loader.SetFsCallbacks({tinygltf::FileExists, SamePath, ReadInFolder, RefuseWrite, &bound});
            loader.SetImageLoader(DecodeImage, &prepared);
            tinygltf::Model gltf;
            if (!loader.LoadASCIIFromString(&gltf, &error, &warning, prepared.json.data(),
                                            static_cast<unsigned>(prepared.json.size()), baseDir))
                Fail("{}", error.empty() ? "cannot be parsed" : FirstLine(error));
            auto model = std::make_shared<Model>();
            model->name_ = StemOf(file);
            // The model is returned only once everything has been read; if this throws, the
            // half-filled one is dropped.
            GltfReader(gltf, prepared, *model).Read();
            return model;
        } catch (const ModelError& e) {
            error = e.what();
        }
    }
    Log::Error("Model: {}: {}", file, error);
    return Placeholder(file);
}

// Adds up per node, so a mesh used by two nodes counts twice, and nodes outside the scene count
// too.
int Model::triangleCount() const {
    int total = 0;
    for (const ModelNode& node : nodes_)
        for (const ModelPart& part : node.parts) total += part.mesh->triangleCount();
    return total;
}

SceneObject* Model::Instantiate(Transform* parent) const {
    return Resources::Instantiate([this] { return BuildObjects(); }, parent);
}

SceneObject* Model::BuildObjects() const {
    SceneObject* root;
    // The same choice that ReadNodes makes for the track paths: an extra object named after the
    // model is added only when there are several roots.
    if (roots_.size() == 1) {
        root = BuildNode(roots_.front(), nullptr);
    } else {
        root = SceneObject::Create(name_);
        for (int r : roots_) BuildNode(r, &root->transform());
    }
    // Placed on the root because the track paths are relative to it.
    if (animations_) root->AddComponent<Animator>()->SetController(animations_);
    return root;
}

SceneObject* Model::BuildNode(int index, Transform* parent) const {
    const ModelNode& node = nodes_[index];
    SceneObject* object = SceneObject::Create(node.name, parent);
    Transform& t = object->transform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    for (std::size_t i = 0; i < node.parts.size(); ++i) {
        // The first part goes on the node's own object and each further one on a child, such as
        // "Body.1" and "Body.2". Those children are given no transform of their own.
        SceneObject* holder = i == 0 ? object : SceneObject::Create(node.name + "." + std::to_string(i), &t);
        holder->AddComponent<MeshFilter>()->mesh = node.parts[i].mesh;
        holder->AddComponent<MeshRenderer>()->SetSharedMaterial(node.parts[i].material);
    }
    // Recursion through the children; passing this object's transform as the parent rebuilds the
    // hierarchy of the file.
    for (int child : node.children) BuildNode(child, &t);
    return object;
}

namespace Resources {

std::shared_ptr<const Model> LoadModel(std::string_view path) {
    auto& cache = Engine::Current().service<ModelCache>().models;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto model = Model::Load(path);
    // A placeholder is stored as well, so a file that failed is neither read nor logged again on
    // the next call.
    cache.emplace(std::string(path), model);
    // A template already registered under this path is left in place.
    if (!HasTemplate(path)) {
        std::string key(path);
        // The key is captured as a string of its own, since the view may be gone when the template
        // is used. By then LoadModel finds the model in the cache and only the objects are built.
        RegisterTemplate(key, [key] { return LoadModel(key)->BuildObjects(); });
    }
    return model;
}

}  // namespace Resources
}  // namespace engine
