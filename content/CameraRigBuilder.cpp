/*
 * Assembles the camera rig and the view mode objects that go with it, and returns the controller
 * of the rig's message canvases. The rig object carries the position, the pivot below it the
 * turning, and both cameras hang from that pivot so they share one pose. The gyro components, the
 * tracker and the CameraRig are then given references to those cameras, which is why the cameras
 * are made first. Each message exists in a phone and a goggles variant, both hidden at the start.
 */
#include "content/CameraRigBuilder.h"

#include "app/camera/CameraRig.h"
#include "app/camera/CameraRigCanvasController.h"
#include "app/camera/DeviceOrientationObserver.h"
#include "app/camera/GyroController.h"
#include "app/camera/Gyro_PlatformEnabler.h"
#include "app/camera/MagicWindow_Gyro.h"
#include "app/camera/ScreenRotation.h"
#include "app/camera/ViewModeController.h"
#include "app/camera/ViewerReturnListener.h"
#include "platform/engine/audio/AudioListener.h"
#include "app/core/ExperienceCamera.h"
#include "platform/ar.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Transform;

// A hidden canvas variant holding one message in the lower part of the view: over the screen
// (Phone), or in the scene a metre in front of the camera it rides on, so each eye sees it
// (Goggles).
SceneObject* MessageCanvas(const char* name, Transform* parent, engine::CanvasRenderMode mode, const char* message) {
    SceneObject* canvasObject = SceneObject::CreateInactive(name, parent);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = mode;
    canvas->planeDistance = 1.f;
    if (mode == engine::CanvasRenderMode::WorldSpace) {
        canvasObject->AddComponent<engine::InterfaceRect>()->SetSizeDelta({1000.f, 800.f});
        // This position is relative to the parent, so the message is a metre ahead of the eyes
        // only while the group's root sits at the camera.
        canvasObject->transform().SetLocalPosition({0, 0, 1.f});
        canvasObject->transform().SetLocalScale(engine::Vector3(0.001f));  // 1 m by 0.8 m
    }
    SceneObject* label = SceneObject::Create("Message", &canvasObject->transform());
    auto* rect = label->AddComponent<engine::InterfaceRect>();
    // The anchors span the full width and the lowest quarter of the canvas, and the zero size
    // delta adds nothing to that. On the 1000 by 800 goggles canvas the label is 1000 by 200
    // units, or 1 m by 0.2 m.
    rect->SetAnchorMin({0.f, 0.f});
    rect->SetAnchorMax({1.f, 0.25f});
    rect->SetSizeDelta({0.f, 0.f});
    auto* text = label->AddComponent<engine::Text>();
    text->text = message;
    text->fontSize = 28;
    text->alignment = engine::TextAnchor::MiddleCenter;
    return canvasObject;
}

// The group's root is active while both variants under it are not, so a message appears by
// activating one variant. The text is the same in both.
app::CameraRigUICanvas Group(app::CanvasType type, const char* name, Transform* parent, const char* message) {
    SceneObject* root = SceneObject::Create(name, parent);
    app::CameraRigUICanvas group;
    group.uiCanvasType = type;
    group.uiParent = root;
    group.canvases = {
        MessageCanvas("Phone", &root->transform(), engine::CanvasRenderMode::ScreenSpaceOverlay, message),
        MessageCanvas("Goggles", &root->transform(), engine::CanvasRenderMode::WorldSpace, message),
    };
    return group;
}

}  // namespace

app::CameraRigCanvasController* BuildCameraRig(Transform* parent) {
    SceneObject* rigObject = SceneObject::Create("CameraRig", parent);
    Transform* rigRoot = &rigObject->transform();

    SceneObject* pivot = SceneObject::Create("CameraPivot", rigRoot);
    auto* magicWindow = pivot->AddComponent<app::MagicWindow_Gyro>();
    // Starts disabled, as does the GyroController below. Both would work on the same two cameras,
    // and both are handed to the Gyro_PlatformEnabler further down.
    magicWindow->SetEnabled(false);
    pivot->AddComponent<engine::AudioListener>();  // the ears turn with the head
    auto* gyro = pivot->AddComponent<app::GyroController>();
    gyro->SetEnabled(false);

    SceneObject* normalObject = SceneObject::Create("NormalCamera", &pivot->transform());
    normalObject->SetTag("MainCamera");
    auto* normal = normalObject->AddComponent<engine::Camera>();
    normal->clearFlags = engine::CameraClearFlags::Skybox;  // the water's gradient where a scene sets one
    const engine::Color deepWater{0.02f, 0.18f, 0.32f, 1.f};
    normal->backgroundColor = deepWater;  // otherwise
    // Starts inactive, so the normal camera is the one in use until something switches them.
    SceneObject* arObject = SceneObject::CreateInactive("ARCamera", &pivot->transform());
    arObject->SetTag("MainCamera");  // one of the two is active at a time
    auto* arCamera = arObject->AddComponent<engine::Camera>();
    arCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    arCamera->backgroundColor = deepWater;  // behind the simulated cube; a camera image covers it
    arCamera->nearClipPlane = 0.02f;        // a hand-held cube is a few tens of centimetres away
    // Both gyro components get both camera objects, whichever of the two is active.
    magicWindow->cameraTransforms = {normalObject, arObject};
    gyro->cameraTransforms = {normalObject, arObject};

    SceneObject* trackerObject = SceneObject::Create("ARTracker", rigRoot);
    auto* tracker = trackerObject->AddComponent<ar::ArTracker>();
    tracker->arCamera = arCamera;
    // The mount is the rig object and not the pivot, which keeps movement of the mount apart from
    // the pivot's own rotation.
    tracker->filmingMount = rigObject;  // the pivot under it turns with the device's attitude

    auto* rig = rigObject->AddComponent<app::CameraRig>();
    rig->normalCamera = normal;
    rig->arCamera = arCamera;
    rig->xrDevice = "Default";
    rigObject->AddComponent<app::ExperienceCamera>();

    auto* canvases = rigObject->AddComponent<app::CameraRigCanvasController>();
    canvases->uiCanvases = {
        Group(app::CanvasType::scan, "ScanUI", rigRoot, "Point your camera at the cube"),
        Group(app::CanvasType::photoOp, "PhotoUI", rigRoot, ""),
    };

    // Placed beside the rig rather than under it, so moving or turning the rig does not carry
    // these objects along.
    SceneObject* modes = SceneObject::Create("ViewModes", parent);
    Transform* modesRoot = &modes->transform();
    auto* enabler = SceneObject::Create("GyroPlatformEnabler", modesRoot)->AddComponent<app::Gyro_PlatformEnabler>();
    enabler->gyroController = gyro;
    enabler->magicWindowGyroController = magicWindow;
    SceneObject::Create("DeviceOrientationObserver", modesRoot)->AddComponent<app::DeviceOrientationObserver>();
    SceneObject::Create("ScreenRotation", modesRoot)->AddComponent<app::ScreenRotation>();

    // The divider between the two eye views, drawn over everything.
    SceneObject* splitCanvas = SceneObject::Create("SplitLineCanvas", modesRoot);
    auto* splitLineCanvas = splitCanvas->AddComponent<engine::Canvas>();
    // Far above the 5 used by the phone exit button's canvas, so the divider stays on top of it.
    splitLineCanvas->sortingOrder = 1000;
    // The line is centred on its canvas, so the canvas has to cover both eye views together; laid
    // out per eye, the line would run through the middle of each view.
    splitLineCanvas->spansBothEyes = true;
    SceneObject* splitLine = SceneObject::Create("SplitLine", &splitCanvas->transform());
    auto* lineRect = splitLine->AddComponent<engine::InterfaceRect>();
    lineRect->SetAnchorMin({0.5f, 0.f});
    lineRect->SetAnchorMax({0.5f, 1.f});
    lineRect->SetSizeDelta({4.f, 0.f});
    splitLine->AddComponent<engine::Image>()->color = engine::Color::White();
    // The controller gets the line object itself, not its canvas, so hiding the divider leaves the
    // canvas active.
    SceneObject::Create("ViewModeController", modesRoot)->AddComponent<app::ViewModeController>()->splitLine = splitLine;

    auto* back = SceneObject::Create("ViewerReturnListener", modesRoot)->AddComponent<app::ViewerReturnListener>();
    back->keyToListenFor = engine::KeyCode::Escape;
    return canvases;
}

}  // namespace content
