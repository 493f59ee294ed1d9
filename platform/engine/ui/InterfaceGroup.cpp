/*
 * Answers what the groups around an object allow by walking up its parent chain, and tells the
 * subtree below a group when the answer may have changed. The three static queries share one walk:
 * the two flags stop at the first group that says no, while alpha multiplies through to the end.
 * Nothing is cached here, so whoever keeps an answer has to refresh it on notification.
 */
#include "platform/engine/ui/InterfaceGroup.h"

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {
// Visits the enabled groups from `object` upwards, stopping after the object holding a group
// that ignores its parents. `visit` returns false to stop early. Reads the components in place:
// ray casts ask this for every graphic, every frame.
template <typename F>
void WalkGroups(const SceneObject* object, F&& visit) {
    for (const SceneObject* o = object; o; o = o->parentObject()) {
        // A flag instead of an immediate return, so the remaining groups on the same object still
        // count.
        bool last = false;
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<InterfaceGroup*>(c.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            if (!visit(*g)) return;
            if (g->ignoreParentGroups()) last = true;
        }
        if (last) return;
    }
}
}  // namespace

void InterfaceGroup::SetAlpha(float alpha) {
    // Clamped before the comparison, so setting 1.5 on a group already at 1 notifies nobody.
    alpha = Math::Clamp01(alpha);
    if (alpha == alpha_) return;
    alpha_ = alpha;
    NotifyChanged();
}

void InterfaceGroup::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    NotifyChanged();
}

void InterfaceGroup::SetBlocksRaycasts(bool on) {
    if (on == blocksRaycasts_) return;
    blocksRaycasts_ = on;
    NotifyChanged();
}

void InterfaceGroup::SetIgnoreParentGroups(bool on) {
    if (on == ignoreParentGroups_) return;
    ignoreParentGroups_ = on;
    NotifyChanged();
}

bool InterfaceGroup::AllowsInteraction(const SceneObject* object) {
    bool allowed = true;
    // The assigned value doubles as the visitor's result: the first false ends the walk and is the
    // answer.
    WalkGroups(object, [&](const InterfaceGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

bool InterfaceGroup::BlocksRaycasts(const SceneObject* object) {
    bool blocks = true;
    WalkGroups(object, [&](const InterfaceGroup& g) { return blocks = g.blocksRaycasts(); });
    return blocks;
}

float InterfaceGroup::CombinedAlpha(const SceneObject* object) {
    float alpha = 1.f;
    WalkGroups(object, [&](const InterfaceGroup& g) {
        // Nested groups of 0.5 and 0.8 give 0.4; with no groups the result stays 1.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

void InterfaceGroup::OnEnable() { NotifyChanged(); }
void InterfaceGroup::OnDisable() { NotifyChanged(); }

void InterfaceGroup::NotifyChanged() {
    SceneObject* o = sceneObject();
    if (!o || !o->activeInHierarchy()) return;
    for (IInterfaceGroupChangeHandler* h : o->GetComponentsInChildren<IInterfaceGroupChangeHandler>())
        h->OnInterfaceGroupChanged();
}

}  // namespace engine
