#pragma once
// A group setting for an interface subtree: alpha, whether its controls can be used, whether
// it catches pointer rays, and whether it ignores the groups above it. A group's effect is
// combined with the enclosing groups up to (and including) the first that ignores its parents.
// Disabled group components count for nothing.
#include "platform/engine/Component.h"

namespace engine {

class SceneObject;

// Implemented by components that follow the groups above them. Called on the components of
// the group's object and its active descendants whenever a group changes, is enabled or is
// disabled; a component that was inactive meanwhile reads the groups again when enabled.
class IInterfaceGroupChangeHandler {
public:
    virtual ~IInterfaceGroupChangeHandler() = default;
    virtual void OnInterfaceGroupChanged() = 0;
};

class InterfaceGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    // What the groups on and above `object` allow.
    static bool AllowsInteraction(const SceneObject* object);
    static bool BlocksRaycasts(const SceneObject* object);
    static float CombinedAlpha(const SceneObject* object);

    void OnEnable() override;
    void OnDisable() override;

private:
    void NotifyChanged();

    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
