#pragma once
// PNG encoding of images (RGBA, row 0 at the bottom as textures keep them; the file is
// written top row first, as PNG expects).
#include "platform/engine/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace ImageEncoding {
// The PNG bytes of `image`; empty for an image without pixels.
std::vector<std::uint8_t> EncodeToPNG(const Texture2D& image);
// Writes `image` as a PNG file, making its folder; false and an error line naming the file
// when it cannot.
bool WritePNG(const Texture2D& image, const std::string& path);
}  // namespace ImageEncoding

}  // namespace engine
