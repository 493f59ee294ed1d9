#pragma once
// An off-screen render target: a camera whose targetTexture is set draws into it instead of
// the screen. Its pixels are read back as an RGBA image through the backend.
#include "platform/engine/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24, std::string name = {});
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    const std::string& name() const { return name_; }
    // Unique for the life of the process, so a backend can key its buffers on it.
    std::uint64_t id() const { return id_; }

    // What the last render left in it: width x height RGBA, row 0 at the bottom. Without a
    // backend that draws, the image is transparent black.
    std::shared_ptr<Texture2D> ReadPixels() const;

private:
    int width_, height_, depthBits_;
    std::string name_;
    std::uint64_t id_;
};

}  // namespace engine
