/*
 * Builds, in the constructor, a table with one entry for each output pixel: the cube face its
 * direction meets, where in that face to read and how to weight the neighbouring samples. Convert
 * then walks the table in the same row-by-row order and blends bytes with whole-number arithmetic.
 * The table depends on the face size, so a cube map of another size is turned away and the output
 * is left untouched.
 */
#include "tools/scene-video/EquirectProjection.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scene_video {

// The centre (0.5, 0.5) gives (0, 0, 1), u = 0.75 at the same height gives (1, 0, 0), and v = 0
// gives straight up.
engine::Vector3 EquirectProjection::Direction(float u, float v) {
    const float longitude = (u - 0.5f) * 2.f * engine::Math::kPi;
    const float latitude = (0.5f - v) * engine::Math::kPi;
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude), std::cos(latitude) * std::cos(longitude)};
}

EquirectProjection::EquirectProjection(int faceSize, int width, int height)
    : faceSize_(std::max(faceSize, 1)), width_(std::max(width, 1)), height_(std::max(height, 1)) {
    struct Basis {
        engine::Vector3 forward, right, up;
    };
    std::array<Basis, 6> faces;
    for (int f = 0; f < 6; ++f) {
        const engine::Quaternion q = engine::Cubemap::FaceRotation(static_cast<engine::CubemapFace>(f));
        faces[f] = {q * engine::Vector3(0, 0, 1), q * engine::Vector3(1, 0, 0), q * engine::Vector3(0, 1, 0)};
    }
    const int n = faceSize_;
    taps_.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const engine::Vector3 d = Direction((x + 0.5f) / width_, (y + 0.5f) / height_);
            int best = 0;
            float bestDot = -2.f;
            for (int f = 0; f < 6; ++f) {
                const float dot = glm::dot(d, faces[f].forward);
                if (dot > bestDot) bestDot = dot, best = f;
            }
            // The same face coordinates as Cubemap::Sample: row 0 at the face's top.
            const engine::Vector3 onFace = d / bestDot;
            // Dividing by the largest dot product puts the point on the plane one unit ahead, so
            // both coordinates lie between -1 and 1.
            const float px = glm::dot(onFace, faces[best].right), py = glm::dot(onFace, faces[best].up);
            // Half a sample comes off because sample centres sit at half positions: n = 4 and px =
            // 0 give 1.5, so samples 1 and 2 weigh 128 each.
            const float sx = std::clamp((px + 1) * 0.5f * n - 0.5f, 0.f, n - 1.f);
            const float sy = std::clamp((1 - py) * 0.5f * n - 0.5f, 0.f, n - 1.f);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            Tap& tap = taps_[static_cast<std::size_t>(y) * width_ + x];
            tap.at = static_cast<std::uint32_t>((y0 * n + x0) * 4);
            tap.wx = static_cast<std::uint16_t>(std::lround((sx - x0) * 256));
            tap.wy = static_cast<std::uint16_t>(std::lround((sy - y0) * 256));
            tap.face = static_cast<std::uint8_t>(best);
            tap.neighbours = static_cast<std::uint8_t>((x0 + 1 < n ? 1 : 0) | (y0 + 1 < n ? 2 : 0));
        }
}

void EquirectProjection::Convert(const engine::Cubemap& cube, std::uint8_t* rgb) const {
    if (cube.size() != faceSize_) return;
    std::array<const std::uint8_t*, 6> faces;
    for (int f = 0; f < 6; ++f) faces[f] = cube.face(static_cast<engine::CubemapFace>(f)).pixels().data();
    const std::size_t row = static_cast<std::size_t>(faceSize_) * 4;
    for (const Tap& t : taps_) {
        const std::uint8_t* p = faces[t.face] + t.at;
        // At a face's edge the missing neighbour becomes the same sample again, so the read stays
        // inside the face.
        const std::size_t dx = t.neighbours & 1 ? 4 : 0, dy = t.neighbours & 2 ? row : 0;
        const unsigned wx = t.wx, wy = t.wy;
        for (int c = 0; c < 3; ++c) {
            // The two weights together scale by 65536, which the shift by 16 undoes after 32768 is
            // added for rounding; the sum stays below 2^24.
            const unsigned top = p[c] * (256 - wx) + p[dx + c] * wx;
            const unsigned bottom = p[dy + c] * (256 - wx) + p[dy + dx + c] * wx;
            *rgb++ = static_cast<std::uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
        }
    }
}

}  // namespace scene_video
