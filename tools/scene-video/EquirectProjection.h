#pragma once
// Turns a cube map into an equirectangular (2:1 longitude-latitude) picture, as the 360-degree
// player wraps it around the viewer: the middle of the picture straight ahead (+z), its right
// quarter to the right (+x), the top row overhead. Where each output pixel samples the faces is
// worked out once, so a frame is a pass of bilinear lookups.
#include "platform/engine/render/Cubemap.h"

#include <cstdint>
#include <vector>

namespace scene_video {

class EquirectProjection {
public:
    EquirectProjection(int faceSize, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int faceSize() const { return faceSize_; }

    // The direction seen through the picture at (u, v) in [0, 1], v = 0 at the top.
    static engine::Vector3 Direction(float u, float v);

    // Writes width x height RGB pixels, row 0 at the top; the cube map must be faceSize square.
    void Convert(const engine::Cubemap& cube, std::uint8_t* rgb) const;

private:
    struct Tap {
        std::uint32_t at;        // byte offset of the top-left sample in its face
        std::uint16_t wx, wy;    // weights of the right and lower samples, out of 256
        std::uint8_t face;       // CubemapFace
        std::uint8_t neighbours; // 1: a right sample, 2: a lower one (none at the face's edge)
    };

    int faceSize_, width_, height_;
    std::vector<Tap> taps_;
};

}  // namespace scene_video
