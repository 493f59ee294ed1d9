/*
 * Keeps the process-wide table from type and property names to the functions that find, read and
 * write a value. Registration and lookup both run EnsureBuiltIns first, so the engine's own
 * entries go in before others and can be replaced later under the same names. Bind searches by
 * name once and returns a BoundProperty that points into the table, so later Get and Set calls do
 * no string work. The table has no lock: registering must not overlap with other use on another
 * thread.
 */
#include "platform/engine/animation/PropertyBindings.h"

#include <cmath>
#include <map>

namespace engine {

namespace {

PropertyValue Of(const Vector3& v) { return {v.x, v.y, v.z, 0.f}; }
Vector3 ToVector3(const PropertyValue& v) { return {v[0], v[1], v[2]}; }

// Gives "Transform/localPosition", for example. The slash keeps "ab" with "c" apart from "a" with
// "bc".
std::string KeyOf(std::string_view type, std::string_view property) {
    std::string key(type);
    key += '/';
    key += property;
    return key;
}

// Must stay a container whose elements don't move, as std::map guarantees: each BoundProperty
// keeps a pointer to its entry. Replacing an entry assigns in place, so existing bindings then use
// the new functions. Being local, the map is built on first use, even during static
// initialisation.
std::map<std::string, detail::PropertyEntry>& Entries() {
    static std::map<std::string, detail::PropertyEntry> entries;
    return entries;
}

// The engine's own properties, registered before anything else is looked up or registered.
void EnsureBuiltIns() {
    static bool done = false;
    if (done) return;
    // Set before the Register calls below, because each of them comes back here through
    // RegisterEntry and would otherwise recurse without end.
    done = true;
    using PropertyBindings::Register;
    Register<Transform>(
        "Transform", "localPosition", 3, [](const Transform& t) { return Of(t.localPosition()); },
        [](Transform& t, const PropertyValue& v) { t.SetLocalPosition(ToVector3(v)); });
    Register<Transform>(
        "Transform", "localEulerAngles", 3, [](const Transform& t) { return Of(t.localEulerAngles()); },
        [](Transform& t, const PropertyValue& v) { t.SetLocalEulerAngles(ToVector3(v)); });
    Register<Transform>(
        "Transform", "localScale", 3, [](const Transform& t) { return Of(t.localScale()); },
        [](Transform& t, const PropertyValue& v) { t.SetLocalScale(ToVector3(v)); });
    // x, y, z, w; normalised when set, so keys blended component-wise stay a rotation.
    Register<Transform>(
        "Transform", "localRotation", 4,
        [](const Transform& t) {
            Quaternion q = t.localRotation();
            return PropertyValue{q.x, q.y, q.z, q.w};
        },
        [](Transform& t, const PropertyValue& v) {
            // The value holds x, y, z, w, but the constructor is given w first.
            Quaternion q(v[3], v[0], v[1], v[2]);
            float length = glm::length(q);
            // Keys (0, 0, 0, 1) and (0, 0, 0, -1) blend to all zeros halfway; dividing by that
            // length would give NaN, so identity is used for a length near zero or not finite.
            t.SetLocalRotation(length > 1e-6f && std::isfinite(length) ? q / length : QuatIdentity());
        });
    // Above one half is active.
    Register<SceneObject>(
        "SceneObject", "active", 1, [](const SceneObject& o) { return PropertyValue{o.activeSelf() ? 1.f : 0.f}; },
        [](SceneObject& o, const PropertyValue& v) { o.SetActive(v[0] > 0.5f); });
}

const detail::PropertyEntry* FindEntry(std::string_view type, std::string_view property) {
    EnsureBuiltIns();
    auto it = Entries().find(KeyOf(type, property));
    return it == Entries().end() ? nullptr : &it->second;
}

}  // namespace

namespace PropertyBindings {

void RegisterEntry(std::string type, std::string property, detail::PropertyEntry entry) {
    EnsureBuiltIns();
    Entries()[KeyOf(type, property)] = std::move(entry);
}

BoundProperty Bind(SceneObject& object, std::string_view type, std::string_view property) {
    const detail::PropertyEntry* entry = FindEntry(type, property);
    if (!entry) return {};
    Object* owner = nullptr;
    void* target = entry->resolve(object, owner);
    // Target is what the get and set functions receive, owner is what the binding watches to know
    // whether it may still use it. They can differ: a Transform is watched through its scene
    // object.
    if (!target || !owner) return {};
    return BoundProperty(entry, target, owner);
}

bool IsRegistered(std::string_view type, std::string_view property) { return FindEntry(type, property) != nullptr; }

int SizeOf(std::string_view type, std::string_view property) {
    const detail::PropertyEntry* entry = FindEntry(type, property);
    return entry ? entry->size : 0;
}

}  // namespace PropertyBindings
}  // namespace engine
