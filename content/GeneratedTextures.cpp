#include "content/GeneratedTextures.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {
constexpr float kTau = 6.2831853f;
}

std::shared_ptr<engine::Texture2D> RippleTexture() {
    constexpr int kSize = 128;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "SandRipples");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            const float wave = std::sin(kTau * (2 * u + std::sin(kTau * v) * 0.15f)) *
                               std::sin(kTau * (3 * v + std::sin(kTau * u) * 0.2f));
            const float light = 0.5f + 0.5f * wave * wave;
            texture->SetPixel(x, y, {0.62f + 0.3f * light, 0.55f + 0.3f * light, 0.38f + 0.25f * light, 1.f});
        }
    return texture;
}

std::shared_ptr<engine::Texture2D> WaterGradientTexture() {
    constexpr int kWidth = 4, kHeight = 128;
    auto texture = std::make_shared<engine::Texture2D>(kWidth, kHeight, "WaterGradient");
    for (int y = 0; y < kHeight; ++y) {
        const float t = static_cast<float>(y) / (kHeight - 1);
        const engine::Color c(0.02f + 0.1f * t, 0.12f + 0.5f * t, 0.28f + 0.42f * t, 1.f);
        for (int x = 0; x < kWidth; ++x) texture->SetPixel(x, y, c);
    }
    return texture;
}

std::shared_ptr<engine::Texture2D> RingTexture(int size, float thickness) {
    auto texture = std::make_shared<engine::Texture2D>(size, size, "Ring");
    const float outer = size * 0.5f;
    const float inner = outer * (1.f - thickness);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(x + 0.5f - outer, y + 0.5f - outer);
            // Half a pixel of soft edge on both sides of the band.
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(std::min(outer - r, r - inner) + 0.5f, 0.f, 1.f)});
        }
    return texture;
}

}  // namespace content
