/*
 * Stores six square textures and answers colour lookups by direction, picking the face whose
 * forward axis lies closest and blending its texels. Lookups read the full-size faces directly,
 * whereas the mip chains are snapshots built by Apply, so later writes to a face need another
 * Apply to reach them.
 */
#include "platform/engine/render/Cubemap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr std::array<CubemapFace, 6> kFaces{CubemapFace::PositiveX, CubemapFace::NegativeX, CubemapFace::PositiveY,
                                            CubemapFace::NegativeY, CubemapFace::PositiveZ, CubemapFace::NegativeZ};

Color Bilinear(const Texture2D& image, float x, float y) {
    const int w = image.width(), h = image.height();
    // Clamping keeps the blend inside this image, so a lookup near an edge takes nothing from the
    // neighbouring face.
    x = std::clamp(x, 0.f, static_cast<float>(w - 1));
    y = std::clamp(y, 0.f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - x0, fy = y - y0;
    auto lerp = [](const Color& a, const Color& b, float t) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    };
    return lerp(lerp(image.GetPixel(x0, y0), image.GetPixel(x1, y0), fx),
                lerp(image.GetPixel(x0, y1), image.GetPixel(x1, y1), fx), fy);
}

std::shared_ptr<Texture2D> Halved(const Texture2D& source) {
    const int w = std::max(1, source.width() / 2), h = std::max(1, source.height() / 2);
    auto out = std::make_shared<Texture2D>(w, h, source.name());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color sum(0, 0, 0, 0);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // The clamp repeats the last texel when a side is 1. A side of 5 halves to 2
                    // and reads columns 0 to 3, leaving out column 4.
                    const Color c = source.GetPixel(std::min(2 * x + dx, source.width() - 1),
                                                    std::min(2 * y + dy, source.height() - 1));
                    sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
                }
            out->SetPixel(x, y, Color(sum.r / 4, sum.g / 4, sum.b / 4, sum.a / 4));
        }
    return out;
}

}  // namespace

Cubemap::Cubemap(int size, std::string name) : size_(std::max(1, size)), name_(std::move(name)) {
    for (auto& face : faces_) face = std::make_shared<Texture2D>(size_, size_, name_);
}

Cubemap::Cubemap(const Cubemap& other) : size_(other.size_), name_(other.name_), mips_(other.mips_) {
    // The mip textures copied above stay shared with the source; Apply replaces them with new
    // ones, so the other cubemap's chain is unaffected.
    for (int i = 0; i < 6; ++i) faces_[i] = std::make_shared<Texture2D>(*other.faces_[i]);
}

Quaternion Cubemap::FaceRotation(CubemapFace f) {
    switch (f) {
        case CubemapFace::PositiveX: return Math::Euler(0, 90, 0);
        case CubemapFace::NegativeX: return Math::Euler(0, -90, 0);
        case CubemapFace::PositiveY: return Math::Euler(-90, 0, 0);
        case CubemapFace::NegativeY: return Math::Euler(90, 0, 0);
        case CubemapFace::NegativeZ: return Math::Euler(0, 180, 0);
        case CubemapFace::PositiveZ: break;
    }
    return Math::Euler(0, 0, 0);
}

Color Cubemap::Sample(const Vector3& direction) const {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z) ||
        direction == Vector3(0))
        return Color::Clear();
    CubemapFace best = CubemapFace::PositiveZ;
    float bestDot = -1.f;
    for (CubemapFace f : kFaces) {
        const float d = glm::dot(direction, FaceRotation(f) * Vector3(0, 0, 1));
        // The strict comparison keeps the face listed earlier in kFaces on an exact tie.
        if (d > bestDot) bestDot = d, best = f;
    }
    const Quaternion q = FaceRotation(best);
    // Dividing by the distance along the face's axis puts the point on the plane one unit out,
    // where the face spans -1 to 1.
    const Vector3 onFace = direction / bestDot;
    const float px = glm::dot(onFace, q * Vector3(1, 0, 0));
    const float py = glm::dot(onFace, q * Vector3(0, 1, 0));
    // Texel centres sit at half steps, hence the -0.5: with size 4, px 0 gives 1.5, midway between
    // columns 1 and 2. Row 0 is the top, so py is flipped.
    return Bilinear(face(best), (px + 1) * 0.5f * size_ - 0.5f, (1 - py) * 0.5f * size_ - 0.5f);
}

void Cubemap::Apply(bool mipmaps) {
    for (int i = 0; i < 6; ++i) {
        faces_[i]->MarkChanged();
        mips_[i].clear();
        if (!mipmaps) continue;
        const Texture2D* level = faces_[i].get();
        while (level->width() > 1 || level->height() > 1) {
            mips_[i].push_back(Halved(*level));
            // The raw pointer survives growth of the vector, since the shared pointers own the
            // textures.
            level = mips_[i].back().get();
        }
    }
}

const Texture2D& Cubemap::mip(CubemapFace f, int level) const {
    const auto& chain = mips_[static_cast<int>(f)];
    if (level <= 0 || chain.empty()) return face(f);
    // Level 1 is chain entry 0. Faces of size 4 have a chain of sizes 2 and 1, so level 5 is cut
    // to 2 and reads entry 1.
    return *chain[std::min<std::size_t>(level, chain.size()) - 1];
}

}  // namespace engine
