#include "content/GazeBuilder.h"

#include "app/camera/CameraRigCanvasController.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/MenuSoundManager.h"
#include "app/gaze/VRReticle.h"
#include "content/ActiveCameraCanvas.h"
#include "content/InterfaceParts.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/shapes.h"

namespace content {
namespace {

using engine::SceneObject;

// One reticle visual: a ring on its own canvas, in an interface group that fades it.
app::ReticleUI ReticleVisual(const char* name, engine::Transform* root, engine::CanvasRenderMode mode, float size) {
    SceneObject* canvasObject = SceneObject::Create(name, root);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = mode;
    canvas->planeDistance = 2.f;
    canvas->sortingOrder = 900;
    if (mode == engine::CanvasRenderMode::ScreenSpaceCamera) canvasObject->AddComponent<ActiveCameraCanvas>();
    app::ReticleUI visual;
    visual.reticleGroup = canvasObject->AddComponent<engine::InterfaceGroup>();
    visual.reticleGroup->SetBlocksRaycasts(false);
    auto* ring = MakePanel<platform::Circle>(canvasObject, "Ring", {0, 0}, {size, size});
    ring->ringThickness = size * 0.15f;
    ring->raycastTarget = false;
    visual.reticleImage = ring;
    return visual;
}

}  // namespace

void BuildGaze(engine::Transform* parent, app::CameraRigCanvasController& rigCanvases) {
    SceneObject::Create("GazeInputManager", parent)->AddComponent<app::GazeInputManager>();
    SceneObject::Create("MenuSoundManager", parent)->AddComponent<app::MenuSoundManager>();

    // Carried under the active camera by the rig's canvas controller; both visuals place
    // themselves by their canvases, so the root's own position does not matter.
    SceneObject* root = SceneObject::Create("Reticle", parent);
    rigCanvases.reticle = root;
    SceneObject* reticleObject = SceneObject::CreateInactive("VRReticle", parent);
    auto* reticle = reticleObject->AddComponent<app::VRReticle>();
    reticle->parentReticleGO = root;
    reticle->reticles = {
        ReticleVisual("PhoneReticle", &root->transform(), engine::CanvasRenderMode::ScreenSpaceOverlay, 28.f),
        ReticleVisual("GogglesReticle", &root->transform(), engine::CanvasRenderMode::ScreenSpaceCamera, 40.f),
    };
    reticleObject->SetActive(true);
}

}  // namespace content
