#pragma once
// Textures and sprites: images in memory (RGBA, 8 bits a channel, rows bottom-up as the
// renderer samples them). Loaded from PNG/JPEG files by path; a missing or undecodable file is
// an empty result and an error line naming it.
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D {
public:
    Texture2D(int width, int height, std::string name = {});

    // Reads a PNG or JPEG file (a relative path is taken from the content folder).
    static std::shared_ptr<Texture2D> Load(std::string_view path);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // width * height * 4 bytes; row 0 is the bottom row.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& MutablePixels();
    void Resize(int width, int height);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    // Grows every time the pixels change, so a renderer knows when to upload them again.
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    std::string name_;
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

// A region of a texture drawn by images and sprite renderers.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;                       // in texture pixels
    Vector2 pivot{0.5f, 0.5f};       // normalised within rect
    float pixelsPerUnit = 100.f;
    std::string name;

    // The whole texture as a sprite; empty when the texture is.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);
    // Loads a texture file as a whole-texture sprite.
    static std::shared_ptr<Sprite> Load(std::string_view path);
};

}  // namespace engine
