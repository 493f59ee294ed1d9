#pragma once
// Scene objects and their transforms. An object owns its components and its children; a scene
// owns its root objects.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject* owner) : object_(owner) {}

    SceneObject* sceneObject() const { return object_; }

    // Hierarchy.
    Transform* parent() const;
    Transform* root();
    int childCount() const;
    Transform* GetChild(int index) const;
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // Finds a descendant by name or by a "a/b/c" path below this transform (inactive ones too).
    Transform* Find(std::string_view path) const;

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& r);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return Math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Math::Euler(e)); }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& r);
    Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Math::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }
    void SetForward(const Vector3& f) { SetRotation(Math::LookRotation(f, Vec3::up)); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vec3::up);

private:
    friend class SceneObject;
    void MarkDirty();

    SceneObject* object_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 world_{1.f};
    mutable bool dirty_ = true;
};

class SceneObject : public Object {
public:
    // Creates an active object under `parent`, or at the root of the scene being built (inside
    // a scene or template builder) or of the active scene.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // Created inactive: its components are created at its first activation.
    static SceneObject* CreateInactive(std::string name, Transform* parent = nullptr);
    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Components. The hooks of a new component run inside AddComponent when the object is
    // active, except inside a builder, where they run when the builder has finished.
    template <typename T, typename... A>
    T* AddComponent(A&&... args);
    // Adds a component, lets `configure` set its fields, then runs its hooks.
    template <typename T, typename F>
    T* AddConfigured(F&& configure);

    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Keeps this object's root alive across scene changes.
    void MarkPersistent();

    // Finds an active object by name anywhere in the loaded scenes, or by "a/b" path.
    static SceneObject* Find(std::string_view name);
    static SceneObject* FindWithTag(std::string_view tag);

    // Type queries over every loaded scene, in scene order then hierarchy order.
    template <typename T> static T* FindObjectOfType(bool includeInactive = false);
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Visits this object and its descendants in hierarchy order; return false to skip a subtree.
    void Visit(const std::function<bool(SceneObject&)>& visitor);
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* parentObject() const { return parent_; }

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend struct Lifecycle;
    SceneObject(std::string name, bool active);
    static SceneObject* Make(std::string name, Transform* parent, bool active);
    void Attach(std::unique_ptr<Component> c, std::uint8_t hooks);
    void RefreshActiveInHierarchy();
    std::vector<std::unique_ptr<SceneObject>>& siblings();
    template <typename T> static T* FirstIn(const SceneObject& o);
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <typename T> T* FindInChildren(bool includeInactive) const;

    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for roots; children ask their root
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int layer_ = 0;
    std::string tag_ = "Untagged";
};

// Named layers 0-31. "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5;
// the app names the rest.
namespace Layers {
int NameToLayer(std::string_view name);  // -1 when unknown
std::string LayerToName(int layer);
void Define(int layer, std::string name);
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);
inline constexpr unsigned kEverything = ~0u;
}  // namespace Layers

// Destroys at the end of the frame (step 9): OnDisable, OnDestroy, then every Ref reads empty.
void Destroy(Object* object);
// Destroys now: OnDisable, OnDestroy and every Ref reads empty inside the call; the memory is
// freed at the end of the frame, so callers up the stack may still touch the object safely.
void DestroyImmediate(Object* object);

// ---- templates ----

namespace detail {
void RunComponentHooks(Component* c);
bool IsBuilding();
void NoteBuilt(Component* c);
std::vector<Scene*> LoadedScenesForQuery();
const std::vector<std::unique_ptr<SceneObject>>& SceneRoots(Scene* s);
}  // namespace detail

template <typename T, typename... A>
T* SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* c = owned.get();
    Attach(std::move(owned), detail::HookMaskOf<T>());
    detail::RunComponentHooks(c);
    return c;
}

template <typename T, typename F>
T* SceneObject::AddConfigured(F&& configure) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T* c = owned.get();
    Attach(std::move(owned), detail::HookMaskOf<T>());
    configure(*c);
    detail::RunComponentHooks(c);
    return c;
}

template <typename T>
T* SceneObject::FirstIn(const SceneObject& o) {
    for (const auto& c : o.components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
T* SceneObject::GetComponent() const {
    return FirstIn<T>(*this);
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* SceneObject::FindInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = FirstIn<T>(*this)) return t;
    for (const auto& child : children_)
        if (T* t = child->FindInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(includeInactive);
}

template <typename T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
}

template <typename T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* t = FirstIn<T>(*o)) return t;
    }
    return nullptr;
}

template <typename T>
T* SceneObject::FindObjectOfType(bool includeInactive) {
    for (Scene* s : detail::LoadedScenesForQuery())
        for (const auto& root : detail::SceneRoots(s))
            if (T* t = root->FindInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : detail::LoadedScenesForQuery())
        for (const auto& root : detail::SceneRoots(s)) root->CollectInChildren<T>(out, includeInactive);
    return out;
}

template <typename T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool i) const { return object_->GetComponentInChildren<T>(i); }
template <typename T> T* Component::GetComponentInParent(bool i) const { return object_->GetComponentInParent<T>(i); }
template <typename T> std::vector<T*> Component::GetComponents() const { return object_->GetComponents<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool i) const { return object_->GetComponentsInChildren<T>(i); }

}  // namespace engine
