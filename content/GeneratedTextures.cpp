/*
 * Draws textures pixel by pixel and returns each as a newly made Texture2D, so a repeated call
 * does the work again. The button glyphs hand a signed-distance function, built from box and
 * triangle distances, to one shared loop that turns distance into alpha. The round shapes get
 * their alpha from the distance to the centre, and the sand and caustics come from warped sine
 * waves.
 */
#include "content/GeneratedTextures.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {
constexpr float kTau = 6.2831853f;

// How much of a pixel an edge at `distance` covers, for one-pixel soft edges.
float Coverage(float distance, float edge) { return std::clamp(edge - distance + 0.5f, 0.f, 1.f); }

// A white glyph on transparent: `inside(x, y)` gives the signed distance in pixels (negative
// inside) for x, y in -1..1 across a square texture.
template <typename F>
std::shared_ptr<engine::Texture2D> Glyph(const char* name, F inside) {
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, name);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres, so 0..63 maps evenly to -0.984..0.984. Multiplying by half
            // the size, 32, turns the distance into pixels, which keeps the fade one pixel wide; a
            // pixel exactly on the edge gets alpha 0.5.
            const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
            texture->SetPixel(x, y, {1, 1, 1, Coverage(inside(u, v) * kSize / 2, 0.f)});
        }
    return texture;
}

// Signed distance to a box centred at (cx, cy) with half extents hx, hy, negative inside. Beyond a
// corner it gives the larger axis distance, not the true one, so corners stay square.
float Box(float u, float v, float cx, float cy, float hx, float hy) {
    return std::max(std::abs(u - cx) - hx, std::abs(v - cy) - hy);
}

// Signed distance to the triangle a, b, c (clockwise or not), negative inside.
float Triangle(float u, float v, const engine::Vector2& a, const engine::Vector2& b, const engine::Vector2& c) {
    const engine::Vector2 p(u, v);
    float d = 1e9f;
    float sign = 1;
    const engine::Vector2 corners[3] = {a, b, c};
    int inside = 0;
    for (int i = 0; i < 3; ++i) {
        const engine::Vector2 e0 = corners[i], e1 = corners[(i + 1) % 3];
        const engine::Vector2 e = e1 - e0, w = p - e0;
        // Clamping keeps the nearest point on the edge itself, not on its endless line. The
        // corners must differ, as a zero-length edge would divide by zero.
        const float t = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::length(w - e * t));
        inside += (e.x * w.y - e.y * w.x) > 0 ? 1 : -1;
    }
    // The point is inside when it lies on the same side of all three edges; the winding only
    // decides whether the count is 3 or -3.
    if (inside == 3 || inside == -3) sign = -1;
    return sign * d;
}
}  // namespace

std::shared_ptr<engine::Texture2D> RippleTexture() {
    constexpr int kSize = 128;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "SandRipples");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Dividing by kSize, not kSize - 1, makes the pixel after the last equal the first.
            // With the whole-number wave counts below, this lets the pattern repeat without a
            // seam.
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
        // Here the divisor is kHeight - 1, so the last row reaches t = 1 and the full end colour.
        const float t = static_cast<float>(y) / (kHeight - 1);
        const engine::Color c(0.02f + 0.1f * t, 0.12f + 0.5f * t, 0.28f + 0.42f * t, 1.f);
        for (int x = 0; x < kWidth; ++x) texture->SetPixel(x, y, c);
    }
    return texture;
}

std::shared_ptr<engine::Texture2D> ShutterTexture() {
    constexpr int kSize = 128;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "Shutter");
    const auto coverage = Coverage;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(x + 0.5f - kSize / 2.f, y + 0.5f - kSize / 2.f);
            // Radii 56 to 63 form the ring and 0 to 50 the disc. At d = 53 both terms are 0, which
            // leaves the clear gap; at d = 60 the ring is 1.
            const float ring = coverage(d, 63.f) * (1 - coverage(d, 56.f));
            const float disc = coverage(d, 50.f);
            texture->SetPixel(x, y, {1, 1, 1, std::max(ring, disc)});
        }
    return texture;
}

std::shared_ptr<engine::Texture2D> RingTexture(int size, float thickness) {
    auto texture = std::make_shared<engine::Texture2D>(size, size, "Ring");
    const float outer = size * 0.5f;
    // For size 96 and thickness 0.3 the band runs from 33.6 to 48 pixels. Thickness 1 gives an
    // inner radius of 0, so the band fills the disc.
    const float inner = outer * (1.f - thickness);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(x + 0.5f - outer, y + 0.5f - outer);
            // Half a pixel of soft edge on both sides of the band.
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(std::min(outer - r, r - inner) + 0.5f, 0.f, 1.f)});
        }
    return texture;
}

std::shared_ptr<engine::Texture2D> CausticsTexture() {
    constexpr int kSize = 128;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "Caustics");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            // Crossing warped waves; their ridges where they meet make the bright net.
            float light = 0;
            for (int k = 1; k <= 3; ++k) {
                const float a = kTau * (k * u + 0.3f * std::sin(kTau * (v * 2 + 0.2f * k)));
                const float b = kTau * (k * v + 0.3f * std::sin(kTau * (u * 2 - 0.3f * k)));
                // Each layer is 1 where either sine crosses zero, and the sixth power thins that
                // to a line: a product of 0.5 leaves only about 0.016. Finer layers weigh less, by
                // 1/k.
                light += std::pow(1 - std::abs(std::sin(a) * std::sin(b)), 6.f) / k;
            }
            const float c = std::clamp(light * 0.7f, 0.f, 1.f);
            texture->SetPixel(x, y, {c * 0.85f, c * 0.97f, c, 1.f});
        }
    return texture;
}

std::shared_ptr<engine::Texture2D> LogoTexture() {
    constexpr int kSize = 256;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "Logo");
    const float r = kSize * 0.48f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - kSize / 2.f, dy = y + 0.5f - kSize / 2.f;
            const float disc = Coverage(std::hypot(dx, dy), r);
            // The wave: a crest line y = f(x) that curls back at its right end.
            const float u = dx / r, crest = 0.25f * std::sin(3.1f * u + 0.6f) - 0.05f;
            const float curl = std::hypot(u - 0.45f, dy / r - 0.18f);
            // White fills below the crest except in a hole of radius 0.16 around the curl's
            // centre, then a band from 0.15 to 0.25 is added around it. The sum can pass 1, hence
            // the clamp below.
            const float wave = (dy / r < crest ? 1.f : 0.f) * (1 - Coverage(curl * r, 0.16f * r)) +
                               Coverage(std::abs(curl - 0.2f) * r, 0.05f * r);
            const engine::Color teal(0.05f, 0.55f, 0.65f, 1.f), white(1, 1, 1, 1);
            engine::Color c = engine::Math::Lerp(teal, white, std::clamp(wave, 0.f, 1.f) * (dy / r < 0.45f ? 1.f : 0.f));
            c.a = disc;
            texture->SetPixel(x, y, c);
        }
    return texture;
}

std::shared_ptr<engine::Texture2D> PlayIconTexture() {
    return Glyph("PlayIcon", [](float u, float v) { return Triangle(u, v, {-0.45f, -0.6f}, {-0.45f, 0.6f}, {0.6f, 0.f}); });
}

std::shared_ptr<engine::Texture2D> PauseIconTexture() {
    return Glyph("PauseIcon", [](float u, float v) {
        return std::min(Box(u, v, -0.3f, 0, 0.15f, 0.6f), Box(u, v, 0.3f, 0, 0.15f, 0.6f));
    });
}

std::shared_ptr<engine::Texture2D> BackIconTexture() {
    return Glyph("BackIcon", [](float u, float v) {
        // The smaller distance joins both shapes. The shaft starts at -0.15, slightly inside the
        // head's base at -0.1, so no seam shows.
        return std::min(Triangle(u, v, {-0.7f, 0.f}, {-0.1f, 0.55f}, {-0.1f, -0.55f}), Box(u, v, 0.25f, 0, 0.4f, 0.16f));
    });
}

std::vector<std::shared_ptr<engine::Texture2D>> AllGeneratedTextures() {
    // Names must stay distinct here, since they become file names; RingTexture calls its result
    // "Ring" whatever its arguments, so a second ring would clash.
    return {RippleTexture(), WaterGradientTexture(), ShutterTexture(),   RingTexture(128, 0.2f),  CausticsTexture(),
            LogoTexture(),   PlayIconTexture(),      PauseIconTexture(), BackIconTexture()};
}

}  // namespace content
