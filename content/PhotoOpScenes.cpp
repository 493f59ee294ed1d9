/*
 * Registers two scene builders: one makes the viewpoints, controls, flash and camera of the photo
 * opportunity, the other its underwater scenery out of tinted primitives. The first builds its
 * tree under an inactive root, creates PhotoOPManager and then ScreenshotManager once their parts
 * exist, links the parts back to them and activates the root last. The two scenes share no
 * pointers, so either can be changed without touching the other as long as the registered names
 * stay the same.
 */
#include "content/PhotoOpScenes.h"

#include "app/art/RotateOverTime.h"
#include "app/experiences/FakeScreenshotButton.h"
#include "app/experiences/GazePhotoOPCloseButton.h"
#include "app/experiences/PhotoOPManager.h"
#include "app/experiences/ScreenshotManager.h"
#include "app/gaze/GazeButtonSimpleClick.h"
#include "content/ARSceneParts.h"
#include "content/GeneratedTextures.h"
#include "content/InterfaceParts.h"
#include "platform/engine.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/shapes.h"

namespace content {
namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Both anchors go to one point, so the size delta is the real size and the position is an offset
// from that point of the parent. With anchor {0.5, 0} and position {0, 110} the rect sits 110
// above the middle of the bottom edge.
engine::InterfaceRect* Rect(SceneObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// A teleport point: a glowing disc on the floor, a collider to look at, the eye-height socket.
app::GazeLocationMove* TeleportPoint(engine::Transform* parent, const std::string& name, Vector3 position,
                                     float facing) {
    SceneObject* point = SceneObject::Create(name, parent);
    point->transform().SetLocalPosition(position);
    point->transform().SetLocalRotation(engine::Math::Euler(0, facing, 0));
    // The collider is wider than the marker, 1.2 against 0.9, so a look just beside the disc still
    // hits the point.
    auto* collider = point->AddComponent<engine::BoxCollider>();
    collider->size = {1.2f, 0.3f, 1.2f};
    // A flattened sphere serves as the disc. At unit diameter its underside is at 0.05 - 0.03 =
    // 0.02, just above the floor at 0, so the two surfaces do not flicker through each other.
    SceneObject* marker = ColouredShape(PrimitiveType::Sphere, name + "Marker", &point->transform(), {0, 0.05f, 0},
                                {0.9f, 0.06f, 0.9f}, Color(0.35f, 0.95f, 0.9f), "Unlit/Color");
    // As a child of the point, the socket takes over its position and its facing; a camera placed
    // there stands 1.6 above the disc.
    SceneObject* socket = SceneObject::Create(name + "Socket", &point->transform());
    socket->transform().SetLocalPosition({0, 1.6f, 0});
    return point->AddConfigured<app::GazeLocationMove>([&](app::GazeLocationMove& g) {
        g.cameraSocket = socket;
        g.locationGraphicMesh = marker;
        g.iconTweenTransform = marker;
    });
}

// The root stays inactive until the last line, so nothing below it is live while links such as the
// manager of each point are still unset. New parts and links belong before that line.
void BuildPhotoOp(engine::Scene&) {
    SceneObject* root = SceneObject::CreateInactive("PhotoOp");
    engine::Transform* rootT = &root->transform();

    // The order matters for the first entry: points[0] becomes the starting viewpoint of the
    // manager below. The others may be reordered or extended freely, since the loop near the end
    // links each one.
    std::vector<app::GazeLocationMove*> points{
        TeleportPoint(rootT, "EntrancePoint", {0, 0, -4}, 0), TeleportPoint(rootT, "CoralPoint", {-4, 0, 1}, 60),
        TeleportPoint(rootT, "KelpPoint", {4, 0, 1}, -60), TeleportPoint(rootT, "FramesPoint", {0, 0, 4}, 180)};

    // Phone: shutter at the bottom, back at the top left, the save report under it.
    SceneObject* phoneUI = SceneObject::Create("PhoneUI", rootT);
    phoneUI->AddComponent<engine::Canvas>();
    phoneUI->AddComponent<engine::GraphicRaycaster>();  // taps reach the shutter and the back button
    SceneObject* shutterParent = SceneObject::Create("ShutterParent", &phoneUI->transform());
    Rect(shutterParent, {0.5f, 0.f}, {0, 110}, {150, 150});
    SceneObject* shutter = SceneObject::Create("Shutter", &shutterParent->transform());
    Rect(shutter, {0.5f, 0.5f}, {0, 0}, {116, 116});
    auto* ring = shutter->AddComponent<platform::Circle>();
    ring->ringThickness = 7;
    ring->shadow.color = Color(0, 0, 0, 0.35f);
    // The disc is 16 smaller than the ring's rect, which leaves 8 on each side for a ring 7 thick,
    // so a thin gap shows between them.
    SceneObject* disc = SceneObject::Create("ShutterDisc", &shutter->transform());
    Rect(disc, {0.5f, 0.5f}, {0, 0}, {100, 100});
    disc->AddComponent<platform::Circle>()->shadow.color = Color(0, 0, 0, 0.35f);
    auto* shutterButton = shutter->AddComponent<engine::Button>();
    shutter->AddConfigured<app::FakeScreenshotButton>([&](app::FakeScreenshotButton& f) {
        f.screenshotButton = shutterButton;
        f.buttonParent = shutterParent;
        f.image = ring;
    });
    SceneObject* back = SceneObject::Create("BackButton", &phoneUI->transform());
    Rect(back, {0.f, 1.f}, {110, -50}, {190, 56});
    auto* backFace = back->AddComponent<platform::RoundedRect>();
    backFace->color = Color(0.05f, 0.2f, 0.35f, 0.85f);
    backFace->cornerRadius = 18;
    backFace->borderWidth = 2;
    backFace->borderColor = Color(0.6f, 0.85f, 1.f, 0.9f);
    auto* backButton = back->AddComponent<engine::Button>();
    MakeLabel(back, "Back to menu", 22, "BackLabel");
    SceneObject* status = SceneObject::Create("Status", &phoneUI->transform());
    Rect(status, {0.5f, 1.f}, {0, -50}, {700, 40});
    engine::Text* statusLabel = MakeLabel(status, "", 22, "StatusLabel");

    // Goggles: a gaze shutter that rides with the view, and a close target at every viewpoint.
    SceneObject* vrUI = SceneObject::Create("VRUI", rootT);
    // The gaze shutter and the close target mirror each other at x 0.45 and -0.45. At a depth of
    // 1.4 that is about 18 degrees to either side, so looking straight ahead rests on neither.
    SceneObject* vrShutter = ColouredShape(PrimitiveType::Sphere, "GazeShutter", &vrUI->transform(), {0.45f, -0.4f, 1.4f},
                                   Vector3(0.16f), Color(1, 1, 1), "Unlit/Color");
    vrShutter->AddComponent<engine::SphereCollider>();
    auto* vrShutterButton = vrShutter->AddComponent<engine::Button>();
    vrShutter->AddConfigured<app::GazeButtonSimpleClick>([&](app::GazeButtonSimpleClick& g) {
        g.loadTime = 1.5f;
        g.button = vrShutterButton;
    });
    SceneObject* vrClose = SceneObject::Create("VRCloseButton", rootT);
    SceneObject* closeTarget = ColouredShape(PrimitiveType::Sphere, "CloseTarget", &vrClose->transform(),
                                     {-0.45f, -0.4f, 1.4f}, Vector3(0.16f), Color(0.95f, 0.35f, 0.3f), "Unlit/Color");
    closeTarget->AddComponent<engine::SphereCollider>();
    auto* closeButton = closeTarget->AddComponent<app::GazePhotoOPCloseButton>();

    // The flash covers the whole screen in both modes.
    SceneObject* flashCanvas = SceneObject::Create("FlashCanvas", rootT);
    flashCanvas->AddComponent<engine::Canvas>()->sortingOrder = 10;
    SceneObject* flash = SceneObject::Create("Flash", &flashCanvas->transform());
    auto* flashRect = engine::InterfaceRect::Of(flash);
    flashRect->SetAnchorMin({0, 0});
    flashRect->SetAnchorMax({1, 1});
    // With the anchors in opposite corners a zero size delta means exactly the size of the parent,
    // whatever the screen.
    flashRect->SetSizeDelta({0, 0});
    auto* overlay = flash->AddComponent<engine::Image>();
    overlay->color = Color(1, 1, 1, 0);
    // The image covers the whole screen even while it is clear, so it must not take the taps meant
    // for the shutter and the back button.
    overlay->raycastTarget = false;

    SceneObject* photoCamera = SceneObject::Create("PhotoCamera", rootT);
    auto* camera = photoCamera->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.04f, 0.22f, 0.36f);
    // The object is switched off so that this second camera does not draw over the normal view.
    // ScreenshotManager receives the camera below.
    photoCamera->SetActive(false);

    auto* photo = root->AddConfigured<app::PhotoOPManager>([&](app::PhotoOPManager& m) {
        m.experience = app::Experience::PhotoOp;
        m.sceneName = kPhotoOpScene;
        m.teleporter = points[0]->sceneObject();
        // This must be the marker of the same point as the teleporter above, so both are taken
        // from points[0].
        m.currentTeleportGraphic = points[0]->locationGraphicMesh;
        m.initialTeleporter = points[0]->sceneObject();
        m.phoneUI = phoneUI;
        m.VRUI = vrUI;
        m.VRCloseButton = vrClose;
    });
    auto* screenshots = root->AddConfigured<app::ScreenshotManager>([&](app::ScreenshotManager& s) {
        s.manager = photo;
        s.screenShotOverlay = overlay;
        s.screenshotButton = shutterButton;
        s.screenshotCamera = camera;
        s.statusLabel = statusLabel;
    });
    // The two managers refer to each other. ScreenshotManager needs the other one at configuration
    // time, so the link back can only be set afterwards.
    photo->screenshotManager = screenshots;
    for (app::GazeLocationMove* p : points) p->manager = photo;
    closeButton->manager = photo;
    // Only the gaze shutter is wired to TakeScreenshot here. The phone shutter reaches
    // ScreenshotManager as its screenshotButton field instead, so adding a listener for it as well
    // could take two pictures per tap.
    vrShutterButton->onClick.Add(screenshots, &app::ScreenshotManager::TakeScreenshot);
    backButton->onClick.Add(photo, &app::PhotoOPManager::ReturnToMenu);
    root->SetActive(true);
}

// The underwater gallery: sand, coral, kelp, rocks and framed pictures under a water dome.
void BuildPhotoOpArt(engine::Scene&) {
    SceneObject* art = SceneObject::Create("PhotoOpArt");
    engine::Transform* artT = &art->transform();

    SceneObject* dome = engine::PrimitiveMesh::CreateObject(PrimitiveType::InsideOutSphere, "WaterDome", artT);
    // At unit diameter this gives a radius of 30. The farthest pieces, the end rocks at x 7 and z
    // -7.5, are centred about 10.3 from the middle, so the scenery stays well inside.
    dome->transform().SetLocalScale(Vector3(60));
    auto water = engine::Material::Create("Unlit/Textured", "Water");
    water->SetMainTexture(WaterGradientTexture());
    dome->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(water);

    SceneObject* floor = engine::PrimitiveMesh::CreateObject(PrimitiveType::Plane, "SeaFloor", artT);
    floor->transform().SetLocalScale({2.4f, 1, 2.4f});
    auto sand = engine::Material::Create("Unlit/Textured", "SeaFloor");
    sand->SetMainTexture(RippleTexture());
    // The ripple picture repeats eight times each way, as one copy stretched over the floor would
    // look coarse.
    sand->SetMainTextureScale({8, 8});
    floor->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(sand);

    SceneObject* sun = SceneObject::Create("Sunlight", artT);
    sun->transform().SetLocalRotation(engine::Math::Euler(60, 20, 0));
    sun->AddComponent<engine::Light>()->color = Color(0.8f, 0.95f, 1.f);

    // Coral in three clumps around the viewpoints, clear of the paths between them.
    const Color coralColours[] = {Color(0.95f, 0.45f, 0.55f), Color(1.f, 0.6f, 0.3f), Color(0.7f, 0.4f, 0.85f)};
    const Vector3 clumps[] = {{-7.f, 0, 1.5f}, {-5.5f, 0, 5.5f}, {6.5f, 0, 6.f}};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 4; ++i) {
            // The four lumps of a clump stand a quarter turn apart on a circle of radius 0.9, and
            // each clump is turned 30 degrees further than the last. For c = 1 and i = 2 the angle
            // is 210 degrees, which puts the lump at about (-5.95, 0.35, 4.72) as Coral6 in the
            // first colour.
            const float angle = glm::radians(90.f * i + 30.f * c);
            // Height and centre change together: even lumps are 0.8 tall around 0.35, odd ones 1.1
            // around 0.5. Either way the underside is at -0.05, slightly sunk in the sand.
            const Vector3 at = clumps[c] + Vector3(0.9f * std::sin(angle), 0.35f + 0.15f * (i % 2), 0.9f * std::cos(angle));
            ColouredShape(PrimitiveType::Sphere, "Coral" + std::to_string(c * 4 + i), artT, at,
                  {0.6f + 0.1f * (i % 3), 0.8f + 0.3f * (i % 2), 0.6f}, coralColours[(c + i) % 3]);
        }
    for (int i = 0; i < 6; ++i) {
        SceneObject* kelp = ColouredShape(PrimitiveType::Cube, "Kelp" + std::to_string(i), artT,
                                  {5.5f + 0.6f * (i % 3), 1.4f + 0.3f * (i % 2), -1.f + 0.9f * i},
                                  {0.12f, 2.8f + 0.4f * (i % 3), 0.12f}, Color(0.2f, 0.6f, 0.3f));
        // Each stalk turns at its own speed, from 0.1 for the first to 0.35 for the sixth, so they
        // do not move in step.
        kelp->AddConfigured<app::RotateOverTime>([i](app::RotateOverTime& r) { r.axisSpeeds = {0, 0.1f + 0.05f * i, 0}; });
    }
    for (int i = 0; i < 5; ++i)
        ColouredShape(PrimitiveType::Sphere, "Rock" + std::to_string(i), artT, {-7.f + 3.5f * i, 0.2f, -7.5f},
              {1.4f, 0.6f, 1.1f}, Color(0.45f, 0.45f, 0.5f));

    // Frames on the far wall, each a coloured picture in a dark border.
    const Color pictures[] = {Color(0.2f, 0.6f, 0.9f), Color(0.95f, 0.75f, 0.3f), Color(0.4f, 0.85f, 0.6f)};
    // The frames are centred at x -3, 0 and 3 and are 2.1 wide, leaving 0.9 of open water between
    // neighbours.
    for (int i = 0; i < 3; ++i) {
        const Vector3 at(-3.f + 3.f * i, 1.7f, 8.5f);
        ColouredShape(PrimitiveType::Cube, "Frame" + std::to_string(i), artT, at, {2.1f, 1.5f, 0.1f}, Color(0.15f, 0.1f, 0.08f));
        // The picture is moved 0.06 towards the viewpoints. The frame's front is at z 8.45 and the
        // picture reaches from there to 8.43, so it stands proud instead of being hidden inside.
        // Its size leaves a border of 0.15 on every side.
        ColouredShape(PrimitiveType::Cube, "Picture" + std::to_string(i), artT, at - Vector3(0, 0, 0.06f), {1.8f, 1.2f, 0.02f},
              pictures[i], "Unlit/Color");
    }
}

}  // namespace

// Each name must match what PhotoOPManager works with: the first is also given to it as sceneName,
// the second is its own constant.
void RegisterPhotoOpScenes() {
    engine::SceneManager::RegisterScene(kPhotoOpScene, BuildPhotoOp);
    engine::SceneManager::RegisterScene(app::PhotoOPManager::PHOTO_OP_ART, BuildPhotoOpArt);
}

}  // namespace content
