#pragma once
// Which of the menu world's panels the scenery hides from an eye, in part or whole: a panel is
// seen when the rays from the eye to its centre and to points near its edges meet no island
// piece, bubble or beam before it. The animals that swim past are left out; they cross any
// panel for a moment.
#include "app/menu/MenuManager.h"
#include "tests/support/MeshRay.h"

#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> PanelsHiddenFrom(const app::MenuManager& menu, const engine::Vector3& eye) {
    const auto under = [](const engine::Transform* t, std::initializer_list<const char*> names) {
        for (; t; t = t->parent())
            for (const char* name : names)
                if (t->sceneObject()->name() == name) return true;
        return false;
    };
    std::vector<engine::Renderer*> scenery;
    for (engine::Renderer* r : menu.worldPivotTransform->GetComponentsInChildren<engine::Renderer>())
        if (!under(&r->transform(), {"Panels", "WhaleCircle", "FishSchool"})) scenery.push_back(r);
    std::vector<std::string> hidden;
    for (engine::BoxCollider* panel : menu.worldParent->GetComponentsInChildren<engine::BoxCollider>()) {
        const engine::SceneObject* object = panel->sceneObject();
        if (!object->name().starts_with("Panel_")) continue;
        for (float x : {-0.4f, 0.f, 0.4f})
            for (float y : {-0.4f, 0.f, 0.4f}) {
                const engine::Vector3 point = object->transform().TransformPoint(panel->size * engine::Vector3(x, y, 0));
                const float distance = glm::length(point - eye);
                const auto hit = NearestMeshHit(eye, (point - eye) / distance, scenery);
                if (hit && *hit < distance && (hidden.empty() || hidden.back() != object->name()))
                    hidden.push_back(object->name());
            }
    }
    return hidden;
}

}  // namespace testing_support
