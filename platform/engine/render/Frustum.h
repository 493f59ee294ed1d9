#pragma once
// The volume a view-projection shows, as six planes, and the test that tells whether a box
// can be seen in it: what lets a view leave out the draws it cannot show. The test errs only
// one way: a box it calls outside is wholly outside; one it calls inside may still miss the
// view (a box across a corner, or a non-finite box).
#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"

#include <array>

namespace engine {

class Frustum {
public:
    // The clip volume of `viewProjection` (OpenGL's: -w to w on every axis) in the space it
    // maps from, usually the world.
    explicit Frustum(const Matrix4x4& viewProjection);

    // False only when `bounds` lies wholly outside one of the planes.
    bool Intersects(const Bounds& bounds) const;

private:
    std::array<Vector4, 6> planes_;  // xyz the inward normal, w the offset: inside where dot >= 0
};

}  // namespace engine
