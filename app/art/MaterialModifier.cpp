/*
 * Hooks the mesh renderer's before-render and after-render events. BeforeRender saves the
 * materials shown, refreshes the copies and puts them on between the two subclass hooks;
 * AfterRender puts the saved list back. The modified flag links the two: it stops a second swap
 * before the first is undone, and tells OnDestroy whether there is anything to restore.
 */
#include "app/art/MaterialModifier.h"

#include <algorithm>

namespace app {
namespace {

// A copy is recognised by its name suffix alone; a null entry does not count as one.
bool IsCopy(const std::shared_ptr<engine::Material>& material) {
    const std::string& name = material ? material->name() : std::string();
    return name.ends_with(MaterialModifier::kCopySuffix);
}

}  // namespace

engine::MeshRenderer* MaterialModifier::meshRenderer() {
    if (!mMeshRenderer) mMeshRenderer = GetComponent<engine::MeshRenderer>();
    return mMeshRenderer.get();
}

void MaterialModifier::OnCreate() {
    if (engine::MeshRenderer* renderer = meshRenderer()) {
        renderer->onBeforeRender().Add(this, &MaterialModifier::BeforeRender);
        renderer->onAfterRender().Add(this, &MaterialModifier::AfterRender);
    }
}

void MaterialModifier::OnDestroy() {
    if (engine::MeshRenderer* renderer = mMeshRenderer.get()) {
        // When destroyed between the two events, the renderer would otherwise keep the copies, as
        // AfterRender is unhooked below.
        if (modified) renderer->SetSharedMaterials(originalMaterials);
        modified = false;
        renderer->onBeforeRender().Remove(this, &MaterialModifier::BeforeRender);
        renderer->onAfterRender().Remove(this, &MaterialModifier::AfterRender);
    }
}

void MaterialModifier::BeforeRender(engine::Camera*) {
    engine::MeshRenderer* renderer = meshRenderer();
    if (!renderer || !enabled() || modified) return;
    const auto& shown = renderer->sharedMaterials();
    // Copies of another modifier's pass are still on the renderer.
    if (std::any_of(shown.begin(), shown.end(), IsCopy)) return;
    // Must be taken before the copies go on, since this list is the only record of what to put
    // back.
    originalMaterials = shown;
    RefreshCopies();

    OnWillAssignModifiedMaterials();
    renderer->SetSharedMaterials(copyMaterials);
    OnAssignModifiedMaterials();
    modified = true;
}

// enabled() is not checked here, so a component disabled between the two events still gives the
// materials back.
void MaterialModifier::AfterRender(engine::Camera*) {
    engine::MeshRenderer* renderer = meshRenderer();
    if (!renderer || !modified) return;
    renderer->SetSharedMaterials(originalMaterials);
    modified = false;
}

// Existing copies are reused while the list has the same length and its nulls in the same places.
// Going from {A, null} to {B, null} refreshes the copies in place; going to {A, B} builds new
// ones.
void MaterialModifier::RefreshCopies() {
    const bool usable = copyMaterials.size() == originalMaterials.size() &&
                        std::equal(copyMaterials.begin(), copyMaterials.end(), originalMaterials.begin(),
                                   [](const auto& copy, const auto& source) { return !copy == !source; });
    if (usable) {
        for (std::size_t i = 0; i < copyMaterials.size(); ++i)
            if (copyMaterials[i]) copyMaterials[i]->CopyFrom(*originalMaterials[i]);
        return;
    }
    copyMaterials.clear();
    for (const auto& source : originalMaterials) {
        std::shared_ptr<engine::Material> copy;
        if (source) {
            copy = std::make_shared<engine::Material>(*source);
            copy->SetName(source->name() + kCopySuffix);
        }
        // A null source adds a null copy, so both lists keep the same indexes.
        copyMaterials.push_back(std::move(copy));
    }
}

}  // namespace app
