#pragma once
// Box and sphere colliders, rigid bodies, ray casts and trigger volumes. Dynamics are minimal:
// a non-kinematic body moves by the forces added to it (no world gravity, no collision
// response); everything else is where its transform puts it.
#include "platform/engine/SceneObject.h"

#include <limits>
#include <vector>

namespace engine {

class Rigidbody;

namespace detail {
// Moves the non-kinematic bodies by the forces added during this physics step (frame step 4).
void StepBodies();
}  // namespace detail

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // normalised by the constructor
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Math::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 min{0, 0, 0}, max{0, 0, 0};
    bool Intersects(const Bounds& o) const;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

// The axis-aligned box holding `local` once moved by `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    // The rigid body's object when there is one, else the collider's.
    SceneObject* sceneObject() const;
    Transform* transform() const;
};

class Collider : public Component {
public:
    bool isTrigger = false;

    Rigidbody* attachedRigidbody() const;
    virtual Bounds worldBounds() const = 0;
    // Nearest intersection along the ray within maxDistance.
    virtual bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    Bounds worldBounds() const override;
    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    Vector3 worldCenter() const;
    float worldRadius() const;
    Bounds worldBounds() const override;
    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

class Rigidbody : public Component {
public:
    bool isKinematic = true;
    float mass = 1;
    Vector3 velocity{0, 0, 0};

    // Applied at the end of this physics step's callbacks, when the body is not kinematic.
    void AddForce(const Vector3& force) { force_ += force; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void detail::StepBodies();
    Vector3 force_{0, 0, 0};
};

namespace Physics {
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Nearest hit; triggers are hit too.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             unsigned layerMask = Layers::kDefaultRaycastLayers);
// Every hit, nearest first. The second form reuses `hits` (no allocation once it is large enough).
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   unsigned layerMask = Layers::kDefaultRaycastLayers);
int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
               unsigned layerMask = Layers::kDefaultRaycastLayers);
}  // namespace Physics

}  // namespace engine
