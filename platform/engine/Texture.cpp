/*
 * Decodes image files into a CPU-side pixel buffer and wraps such buffers as sprites. Each write
 * path ends in MarkChanged, so a renderer comparing version() sees that its copy is stale. Nothing
 * here touches the GPU. A failed decode travels as a null pointer from Texture2D::Load through
 * Sprite::FromTexture to the caller of Sprite::Load.
 */
#include "platform/engine/Texture.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

Texture2D::Texture2D(int width, int height, std::string name)
    : name_(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view path) {
    std::string file(path);
    if (!file.empty() && file[0] != '/' && Engine::TryCurrent()) file = Application::contentPath() + "/" + file;
    int w = 0, h = 0, n = 0;
    // The decoder yields the top row first; flipping here makes row 0 the bottom one. The setting
    // is global to stb_image, so it is set before each decode.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture {}: cannot be read ({})", file, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h, std::string(path));
    std::memcpy(tex->pixels_.data(), data, tex->pixels_.size());
    stbi_image_free(data);
    return tex;
}

// The version grows before the caller writes. Code that keeps the reference and writes again later
// has to call MarkChanged itself.
std::vector<std::uint8_t>& Texture2D::MutablePixels() {
    MarkChanged();
    return pixels_;
}

void Texture2D::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    MarkChanged();
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 127.5 + 0.5 = 128, and 1 gives
    // 255.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
    MarkChanged();
}

// Going through SetPixel raises the version once per pixel, so a 4 by 4 texture moves it by 16.
void Texture2D::Fill(const Color& c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    s->name = texture->name();
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) { return FromTexture(Texture2D::Load(path)); }

}  // namespace engine
