/*
 * Holds the object tree and its transforms. An object is owned by its parent's children_ or, as a
 * root, by its scene's roots_, so reparenting moves the owning pointer between lists. Transform
 * stores local values and caches the world matrix, which MarkDirty invalidates down the tree and
 * the next read rebuilds. Active flags are cached per object too; a change updates the whole
 * subtree before Lifecycle is told. Searches walk loaded scenes through active objects, and
 * destruction is either queued or handed to Lifecycle at once.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/EngineState.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
Engine::State& S() { return Engine::Current().state(); }

}  // namespace

// ---- Transform ----

Transform* Transform::parent() const { return object_->parent_ ? &object_->parent_->transform_ : nullptr; }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return t;
}

int Transform::childCount() const { return static_cast<int>(object_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &object_->children_[static_cast<std::size_t>(index)]->transform_;
}

// Moves the object with its subtree to the end of the new parent's children, or to its scene's
// roots when newParent is null. With worldPositionStays the local values are recomputed so that
// the object stays where it was.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* o = object_;
    SceneObject* target = newParent ? newParent->object_ : nullptr;
    // Nothing to do if the parent is unchanged. For a null target the object must also have a
    // scene_, which marks it as a root already placed.
    if (target == o->parent_ && (target || o->scene_)) return;
    for (Transform* t = newParent; t; t = t->parent())
        if (t == this) return;  // cannot become its own descendant

    // Read these before relinking, as they are computed through the current parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    // Both scene() and siblings() depend on parent_, so they must be called before it changes.
    Scene* scene = o->scene();
    auto& from = o->siblings();
    auto it = std::find_if(from.begin(), from.end(), [o](const auto& p) { return p.get() == o; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);

    o->parent_ = target;
    if (target) {
        // Only roots carry a scene_; other objects find theirs by climbing to the root.
        o->scene_ = nullptr;
        target->children_.push_back(std::move(owned));
    } else {
        Scene* dest = scene ? scene : SceneManager::GetActiveScene();
        o->scene_ = dest;
        dest->roots_.push_back(std::move(owned));
    }
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
        // Undoes the parent's scale per axis: world scale 6 under a parent scale of 2 gives local
        // 3. A parent axis near zero is treated as 1 to avoid dividing by zero.
        auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.f : v; };
        SetLocalScale({worldScale.x / safe(parentScale.x), worldScale.y / safe(parentScale.y),
                       worldScale.z / safe(parentScale.z)});
    }
    // Comes last, so hooks triggered by an active or inactive new parent see the final placement.
    o->RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    SceneObject* o = object_;
    const auto& sib = o->siblings();
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == o) return static_cast<int>(i);
    return 0;
}

// The index is the position after the move: in {A, B, C}, moving A to 1 gives {B, A, C}.
// Out-of-range values are clamped to the first or last place.
void Transform::SetSiblingIndex(int index) {
    SceneObject* o = object_;
    auto& sib = o->siblings();
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    auto owned = std::move(sib[static_cast<std::size_t>(from)]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(owned));
}

// Relies on the clamp in SetSiblingIndex to turn a huge index into the last one.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// Follows the path one name at a time through direct children, active or not. The first child with
// a matching name is taken and there is no backtracking: if two children are called "a", "a/b"
// looks for b in the first alone. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : t->object_->children_)
            if (c->name() == part) {
                next = &c->transform_;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

// Stopping early relies on the rule that a dirty transform has no clean descendants. It holds
// because localToWorldMatrix cleans the ancestors before it cleans a child.
void Transform::MarkDirty() {
    if (dirty_) return;  // descendants are dirty too
    dirty_ = true;
    for (const auto& c : object_->children_) c->transform_.MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    // Clearing the flag makes MarkDirty walk the children even if this transform was already
    // dirty.
    dirty_ = false;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    // Rotations are built up from repeated products, so normalizing here stops rounding errors
    // from piling up.
    localRotation_ = glm::normalize(r);
    dirty_ = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

// Rebuilds on demand, ancestors first through the recursive call. The parent's matrix goes on the
// left, so a point passes through the local transform before the parent's.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Math::TRS(localPosition_, localRotation_, localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Converts into the parent's space before storing: under an unrotated, unscaled parent at (10, 0,
// 0), world (12, 0, 0) is stored as (2, 0, 0).
void Transform::SetPosition(const Vector3& p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

// Multiplies the rotations up the chain instead of extracting one from the world matrix, where
// scale is mixed in.
Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& r) {
    Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetRotation(r);
    SetPosition(p);
}

// A per-axis product that ignores rotation, so below a rotated parent with unequal scales it is an
// approximation.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Math::MultiplyPoint(localToWorldMatrix(), p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Math::MultiplyPoint(worldToLocalMatrix(), p); }
// Directions use rotation alone: position and scale have no effect, so the length is kept.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Math::Euler(euler);
    // Multiplying on the right turns about the object's own axes; on the left, in the other
    // branch, about the world's axes.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Math::AngleAxis(degrees, axis);
    // Turns the offset from the point: an object at (2, 0, 0) rotated 180 degrees about the y axis
    // through the origin ends at (-2, 0, 0). The rotation below then turns the object by the same
    // amount.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::dot(d, d) > 1e-12f) SetRotation(Math::LookRotation(d, up));
}

// ---- SceneObject ----

std::vector<std::unique_ptr<SceneObject>>& SceneObject::siblings() {
    // This is the list that owns the object, so the answer changes as soon as parent_ does.
    return parent_ ? parent_->children_ : scene()->roots_;
}

SceneObject::SceneObject(std::string name, bool active) : transform_(this), activeSelf_(active) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() {
    // Children and components go first, while this object still exists for them.
    children_.clear();
    components_.clear();
}

SceneObject* SceneObject::Make(std::string name, Transform* parent, bool active) {
    auto& s = S();
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name), active));
    SceneObject* o = owned.get();
    if (parent) {
        o->parent_ = parent->object_;
        parent->object_->children_.push_back(std::move(owned));
    } else {
        // A new root goes to the scene being built, else the active scene, else the persistent
        // one, so there is a home for it even before a scene is loaded.
        Scene* scene = s.buildingScene ? s.buildingScene : s.activeScene;
        if (!scene) scene = s.persistent();
        o->scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    // Sets the flag directly without going through Lifecycle, as the new object has no components
    // or children yet.
    o->activeInHierarchy_ = active && (!o->parent_ || o->parent_->activeInHierarchy_);
    return o;
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) { return Make(std::move(name), parent, true); }
SceneObject* SceneObject::CreateInactive(std::string name, Transform* parent) {
    return Make(std::move(name), parent, false);
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

// Changes the object's own flag. Under an inactive parent it is just remembered and takes effect
// once the parent becomes active.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Descendants depend on this object only through this flag, so if it is unchanged the subtree
    // is too.
    if (now == activeInHierarchy_) return;
    // Update the flags of the whole subtree first, then run the hooks in hierarchy order.
    Visit([](SceneObject& o) {
        o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
        return true;
    });
    Lifecycle::RefreshTree(this);
}

// Keeps the layer within the 32 named slots: 40 becomes 31 and -3 becomes 0.
void SceneObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::Attach(std::unique_ptr<Component> c, std::uint8_t hooks) {
    c->object_ = this;
    c->hooks_ = hooks;
    // One counter serves all objects, so sequence numbers give the order of attachment across the
    // whole engine state.
    c->sequence_ = S().nextSequence++;
    components_.push_back(std::move(c));
}

// Moves the whole tree that contains this object, even when called on a child. Parent links,
// transforms and active flags are unaffected, as a root stays a root.
void SceneObject::MarkPersistent() {
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    Scene* target = S().persistent();
    if (root->scene_ == target) return;
    auto& roots = root->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [root](const auto& p) { return p.get() == root; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    root->scene_ = target;
    target->roots_.push_back(std::move(owned));
}

// Parents come before children. A false result skips that object's subtree but not its siblings.
// The child count is read again on each turn, so children added by the visitor at the end are
// visited too.
void SceneObject::Visit(const std::function<bool(SceneObject&)>& visitor) {
    if (!visitor(*this)) return;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(visitor);
}

// The first name may match an active object at any depth; the rest of the path is then followed
// from it by Transform::Find. If that fails or ends at an inactive object, the search goes on to
// other objects with the same first name.
SceneObject* SceneObject::Find(std::string_view name) {
    auto slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (Scene* s : detail::LoadedScenesForQuery()) {
        for (const auto& root : s->roots_) {
            SceneObject* found = nullptr;
            root->Visit([&](SceneObject& o) {
                // The found test is needed because returning false doesn't end the walk: remaining
                // siblings are still visited and could replace the result.
                if (found || !o.activeInHierarchy_) return false;
                if (o.name() == first) {
                    if (slash == std::string_view::npos) found = &o;
                    else if (Transform* t = o.transform_.Find(name.substr(slash + 1)))
                        if (t->object_->activeInHierarchy_) found = t->object_;
                }
                return !found;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// Gives the first active match in scene and hierarchy order; inactive objects hide their whole
// subtree.
SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    for (Scene* s : detail::LoadedScenesForQuery()) {
        for (const auto& root : s->roots_) {
            SceneObject* found = nullptr;
            root->Visit([&](SceneObject& o) {
                if (found || !o.activeInHierarchy_) return false;
                if (o.tag_ == tag) found = &o;
                return !found;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

// ---- Layers ----

namespace Layers {
namespace {
// Filled on first use. Slots without a name stay empty until Define sets them.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace
// Unnamed slots are skipped, so an empty name gives -1 instead of the first free slot.
int NameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (!Names()[static_cast<std::size_t>(i)].empty() && Names()[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}
std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[static_cast<std::size_t>(layer)] : ""; }
// Replaces any name the slot already had, including the built-in ones; layers outside 0 to 31 are
// ignored.
void Define(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}
}  // namespace Layers

// ---- destruction ----

void Destroy(Object* object) {
    // The destroyRequested_ flag keeps a second call from queuing the object twice.
    if (!object || !object->IsAlive() || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    // Queues a Ref, not a raw pointer, because DestroyImmediate may still tear the object down
    // before its turn comes.
    S().destroyQueue.push_back(Ref<Object>(object));
}

void DestroyImmediate(Object* object) {
    // Does not look at destroyRequested_, so an object already queued can still be torn down now.
    // Objects that are neither SceneObject nor Component, such as a Scene, are left untouched.
    if (!object || !object->IsAlive()) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) Lifecycle::TearDown(o);
    else if (auto* c = dynamic_cast<Component*>(object)) Lifecycle::TearDown(c);
}

}  // namespace engine
