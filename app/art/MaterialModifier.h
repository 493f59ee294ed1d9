#pragma once
// Per-render material copies: just before its renderer draws, the object's shared materials
// are swapped for copies (named "<name>_COPY", refreshed from their sources every time) that
// subclasses may change, and swapped back once it has drawn, so the shared assets and every
// other object using them stay untouched.
#include "platform/engine.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"

#include <memory>
#include <vector>

namespace app {

class MaterialModifier : public engine::Component {
public:
    static constexpr const char* kCopySuffix = "_COPY";

    std::vector<std::shared_ptr<engine::Material>> originalMaterials;
    std::vector<std::shared_ptr<engine::Material>> copyMaterials;
    bool modified = false;

    // The mesh renderer on this object, found when first needed.
    engine::MeshRenderer* meshRenderer();

    void OnCreate() override;
    void OnDestroy() override;

protected:
    // Called just before the copies go on the renderer, and just after.
    virtual void OnWillAssignModifiedMaterials() {}
    virtual void OnAssignModifiedMaterials() {}

private:
    void BeforeRender(engine::Camera* camera);
    void AfterRender(engine::Camera* camera);
    void RefreshCopies();

    engine::Ref<engine::MeshRenderer> mMeshRenderer;
};

}  // namespace app
