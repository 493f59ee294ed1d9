#pragma once
// A cube-map texture: six square faces seen from the centre. Each face image holds row 0 at
// its top as seen looking at the face, with the face's up as the capture camera's up (the
// faces of ±Y have -Z and +Z as their up).
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class CubemapFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

class Cubemap {
public:
    explicit Cubemap(int size, std::string name = {});
    // A copy has faces of its own.
    Cubemap(const Cubemap& other);
    Cubemap& operator=(const Cubemap&) = delete;

    int size() const { return size_; }
    const std::string& name() const { return name_; }

    Texture2D& face(CubemapFace f) { return *faces_[static_cast<int>(f)]; }
    const Texture2D& face(CubemapFace f) const { return *faces_[static_cast<int>(f)]; }

    // Which way a camera at the centre looks to see a face.
    static Quaternion FaceRotation(CubemapFace f);
    // The colour seen from the centre along `direction` (bilinear within the face); clear
    // for a zero or non-finite direction.
    Color Sample(const Vector3& direction) const;

    // Marks the faces changed; with mipmaps, rebuilds each face's chain of halved levels.
    void Apply(bool mipmaps);
    // Level 0 is the face itself; levels past the chain read as the last one.
    int mipCount() const { return static_cast<int>(mips_[0].size()) + 1; }
    const Texture2D& mip(CubemapFace f, int level) const;

private:
    int size_;
    std::string name_;
    std::array<std::shared_ptr<Texture2D>, 6> faces_;
    std::array<std::vector<std::shared_ptr<Texture2D>>, 6> mips_;
};

}  // namespace engine
