/*
 * Keeps the enabled colliders and bodies in lists in the current engine state, which ray casts and
 * the two step functions walk. A ray cast filters colliders by layer, then asks each one's
 * Intersect for a distance. StepBodies turns gathered force into velocity and position.
 * StepTriggers compares this step's overlapping pairs with the stored ones and sends exits, then
 * enters; handlers may destroy objects, so pairs are held as Refs and tested again between calls.
 */
#include "platform/engine/Physics.h"

#include "platform/engine/EngineState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Engine::State& S() { return Engine::Current().state(); }

// Two spheres are compared by squared distance, with touching counted; in any other pairing each
// side stands for its world box, so a turned box counts with its larger enclosing box.
bool Overlaps(const Collider* a, const Collider* b) {
    auto* sa = dynamic_cast<const SphereCollider*>(a);
    auto* sb = dynamic_cast<const SphereCollider*>(b);
    if (sa && sb) {
        Vector3 d = sa->worldCenter() - sb->worldCenter();
        float r = sa->worldRadius() + sb->worldRadius();
        return glm::dot(d, d) <= r * r;
    }
    return a->worldBounds().Intersects(b->worldBounds());
}

void Notify(Collider* self, Collider* other, bool enter) {
    std::vector<Ref<Component>> targets;
    // Copied to Refs first: a handler may change the component list during the loop, and a
    // component destroyed by then reads as empty.
    for (const auto& c : self->sceneObject()->components()) targets.emplace_back(c.get());
    const Ref<Collider> otherAlive(other);
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled() && otherAlive)
            GuardedCall(c, enter ? "OnTriggerEnter" : "OnTriggerExit", [&] {
                if (enter) c->OnTriggerEnter(other);
                else c->OnTriggerExit(other);
            });
}
}  // namespace

bool Bounds::Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
}

SceneObject* RaycastHit::sceneObject() const {
    if (rigidbody) return rigidbody->sceneObject();
    return collider ? collider->sceneObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    SceneObject* o = sceneObject();
    return o ? &o->transform() : nullptr;
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

void Collider::OnEnable() { S().colliders.push_back(this); }

void Collider::OnDisable() { std::erase(S().colliders, this); }

void Rigidbody::OnEnable() { S().bodies.push_back(this); }

void Rigidbody::OnDisable() {
    std::erase(S().bodies, this);
    force_ = Vector3(0);
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    const Vector3 centre = Vector3(m * Vector4(local.center(), 1.f));
    const Vector3 extent = glm::abs(local.size()) * 0.5f;  // a box given inside out too
    // Each axis of the box, turned and scaled, reaches this far along each world axis.
    const Vector3 reach = glm::abs(Vector3(m[0])) * extent.x + glm::abs(Vector3(m[1])) * extent.y +
                          glm::abs(Vector3(m[2])) * extent.z;
    return {centre - reach, centre + reach};
}

Bounds BoxCollider::worldBounds() const {
    const Vector3 half = size * 0.5f;
    return TransformBounds({center - half, center + half}, transform().localToWorldMatrix());
}

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Slab test in the box's local space; distances are measured back in world space.
    Matrix4x4 inv = transform().worldToLocalMatrix();
    Vector3 o = Math::MultiplyPoint(inv, ray.origin) - center;
    // Left unnormalised, so a t found in local space names the same point along the world ray.
    Vector3 d = Math::MultiplyVector(inv, ray.direction);
    Vector3 h = size * 0.5f;
    float tMin = -std::numeric_limits<float>::infinity(), tMax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        // With h = 0.5, o = -2 and d = 1 on an axis, t1 = 1.5 and t2 = 2.5: entry is by the low
        // face and the normal sign stays -1.
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The ray is inside only after its last entry and before its first exit, so the largest
        // entry wins and names the face hit.
        if (t1 > tMin) {
            tMin = t1;
            axis = i;
            sign = s;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (tMax < 0) return false;
    float tLocal = tMin >= 0 ? tMin : 0;  // a ray starting inside hits at its origin
    Vector3 localPoint = o + d * tLocal + center;
    Vector3 worldPoint = Math::MultiplyPoint(transform().localToWorldMatrix(), localPoint);
    float distance = glm::length(worldPoint - ray.origin);
    if (distance > maxDistance) return false;
    Vector3 localNormal(0);
    if (axis >= 0 && tMin >= 0) localNormal[axis] = sign;
    else localNormal = -Math::Normalized(d);
    hit.point = worldPoint;
    hit.normal = Math::Normalized(transform().TransformDirection(localNormal));
    hit.distance = distance;
    return true;
}

Vector3 SphereCollider::worldCenter() const { return transform().TransformPoint(center); }

// The largest axis scale is used, so the shape stays a sphere: radius 0.5 at scale (1, -3, 2)
// gives 1.5.
float SphereCollider::worldRadius() const {
    Vector3 s = glm::abs(transform().lossyScale());
    return radius * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::worldBounds() const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    return {c - Vector3(r), c + Vector3(r)};
}

// Solves t * t + 2 * b * t + cc = 0, a form that needs a unit direction. From (0, 0, -3) along +z
// at a sphere of radius 1 on the origin, b = -3, cc = 8 and disc = 1, so t = 2.
bool SphereCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    Vector3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float sq = std::sqrt(disc);
    float t = -b - sq;
    if (t < 0) t = cc <= 0 ? 0 : -b + sq;  // inside: hit at the origin
    if (t < 0 || t > maxDistance) return false;
    hit.point = ray.GetPoint(t);
    hit.normal = t == 0 ? -ray.direction : Math::Normalized(hit.point - c);
    hit.distance = t;
    return true;
}

namespace Physics {

static bool Hit(Collider* c, const Ray& ray, float maxDistance, unsigned mask, RaycastHit& out) {
    if (!(mask & (1u << c->sceneObject()->layer()))) return false;
    if (!c->Intersect(ray, maxDistance, out)) return false;
    out.collider = c;
    out.rigidbody = c->attachedRigidbody();
    return true;
}

// A ray with a non-finite part, or no direction, points nowhere: it casts nothing.
static bool Castable(const Ray& ray, float maxDistance) {
    // NaN has to be refused here: no distance compares greater than it, so Intersect would take it
    // as no limit at all.
    return Math::IsFinite(ray.origin) && Math::IsFinite(ray.direction) && ray.direction != Vec3::zero &&
           !std::isnan(maxDistance);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    if (!Castable(ray, maxDistance)) return false;
    bool any = false;
    RaycastHit candidate;
    for (Collider* c : S().colliders) {
        // hit changes only for a strictly nearer candidate: on a tie the earlier collider stays,
        // and on a miss the caller's value is untouched.
        if (Hit(c, ray, maxDistance, layerMask, candidate) && (!any || candidate.distance < hit.distance)) {
            hit = candidate;
            any = true;
        }
    }
    return any;
}

int RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, unsigned layerMask) {
    hits.clear();
    if (!Castable(ray, maxDistance)) return 0;
    RaycastHit candidate;
    for (Collider* c : S().colliders)
        if (Hit(c, ray, maxDistance, layerMask, candidate)) hits.push_back(candidate);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    RaycastAll(ray, hits, maxDistance, layerMask);
    return hits;
}

}  // namespace Physics

namespace detail {
void StepBodies() {
    const float dt = Engine::Current().clock().fixedDeltaTime;
    for (Rigidbody* body : S().bodies) {
        // Read and cleared before the kinematic test, so force added to a kinematic body is not
        // saved up for later.
        const Vector3 force = body->force_;
        body->force_ = Vector3(0);
        if (body->isKinematic) continue;
        // Velocity changes before position, so force acts in the same step: force 10 on mass 2
        // over 0.02 s adds 0.1, moving a resting body 0.002. An unusable mass skips only the push;
        // existing velocity still moves the body.
        if (body->mass > 0 && std::isfinite(body->mass)) body->velocity += force / body->mass * dt;
        body->transform().SetPosition(body->transform().position() + body->velocity * dt);
    }
}

// Trigger pairs need a trigger on one side and a rigid body on either side.
void StepTriggers() {
    auto& s = S();
    std::vector<Engine::State::TriggerPair> now;
    auto colliders = s.colliders;
    for (Collider* t : colliders) {
        if (!t->isTrigger) continue;
        for (Collider* o : colliders) {
            if (o == t || o->sceneObject() == t->sceneObject()) continue;
            // With ids 4 and 7, the pair is recorded only while t is 4.
            if (o->isTrigger && o->instanceId() < t->instanceId()) continue;  // each trigger pair once
            if (!t->attachedRigidbody() && !o->attachedRigidbody()) continue;
            if (Overlaps(t, o)) now.push_back({Ref<Collider>(t), Ref<Collider>(o), t->instanceId(), o->instanceId()});
        }
    }
    // Compares ids, not Refs, because Refs to destroyed targets all equal empty and would make
    // different pairs look alike.
    auto same = [](const Engine::State::TriggerPair& x, const Engine::State::TriggerPair& y) {
        return x.a == y.a && x.b == y.b;
    };
    auto previous = std::move(s.triggerPairs);
    s.triggerPairs = now;
    for (auto& p : previous) {
        if (std::any_of(now.begin(), now.end(), [&](const auto& n) { return same(n, p); })) continue;
        Collider* t = p.trigger.get();
        Collider* o = p.other.get();
        // A pair with a destroyed side ends silently, with no exit for the survivor either.
        if (t && o) {
            Notify(t, o, false);
            if (p.trigger && p.other) Notify(o, t, false);  // unless the first side's handlers destroyed one
        }
    }
    for (auto& p : now) {
        if (std::any_of(previous.begin(), previous.end(), [&](const auto& q) { return same(q, p); })) continue;
        Collider* t = p.trigger.get();
        Collider* o = p.other.get();
        if (t && o) {
            Notify(t, o, true);
            if (p.trigger && p.other) Notify(o, t, true);  // unless the first side's handlers destroyed one
        }
    }
}
}  // namespace detail

}  // namespace engine
