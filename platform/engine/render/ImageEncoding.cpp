/*
 * Turns an RGBA texture into PNG bytes in memory and, on request, writes those bytes to disk. The
 * file writer calls the encoder first and opens the file only once it has bytes. An empty byte
 * vector is the encoder's one failure signal, so nothing is created on disk when encoding yields
 * nothing.
 */
#include "platform/engine/render/ImageEncoding.h"

#include "platform/engine/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {

std::vector<std::uint8_t> ImageEncoding::EncodeToPNG(const Texture2D& image) {
    std::vector<std::uint8_t> out;
    if (image.width() <= 0 || image.height() <= 0) return out;
    // The file runs top to bottom: flip the rows.
    const auto stride = static_cast<std::size_t>(image.width()) * 4;
    const auto rows = static_cast<std::size_t>(image.height());
    // Flipping into a copy leaves the texture untouched; with 3 rows, output row 0 is read from
    // source row 2.
    std::vector<std::uint8_t> flipped(stride * rows);
    for (std::size_t y = 0; y < rows; ++y)
        std::copy_n(image.pixels().data() + (rows - 1 - y) * stride, stride,
                    flipped.data() + y * stride);
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width(), image.height(), 4, flipped.data(),
                                static_cast<int>(stride)))
        out.clear();
    return out;
}

bool ImageEncoding::WritePNG(const Texture2D& image, const std::string& path) {
    std::vector<std::uint8_t> png = EncodeToPNG(image);
    if (png.empty()) {
        Log::Error("PNG {}: the image has no pixels", path);
        return false;
    }
    // A folder error is not tested here: opening the file then fails and the stream check below
    // reports it.
    std::error_code ec;
    std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    // Closing flushes buffered bytes, so a late write failure also shows in the check that
    // follows.
    stream.close();
    if (!stream) {
        Log::Error("PNG {}: cannot be written", path);
        return false;
    }
    return true;
}

}  // namespace engine
