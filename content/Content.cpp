#include "content/Content.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsSenders.h"
#include "app/art/FBXAttributeAnimator.h"
#include "app/art/RotateOverTime.h"
#include "app/art/ScrollTexture.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/EndlessRunnerManager.h"
#include "app/core/LoadScreen.h"
#include "app/core/LoadingManager.h"
#include "app/core/StartupEntry.h"
#include "app/content/VantorelEncryption.h"
#include "app/gaze/GazeInputManager.h"
#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"
#include "content/CameraRigBuilder.h"
#include "content/GeneratedTextures.h"
#include "content/KitDemoScene.h"
#include "content/PhotoOpScenes.h"
#include "content/MenuStandInController.h"
#include "content/SceneWidgets.h"
#include "content/VideoScene.h"
#include "content/VideoStandInButton.h"
#include "platform/engine.h"
#include "platform/engine/animation/interface/InterfaceProperties.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/PointerInputModule.h"
#include "platform/engine/ui/Text.h"

namespace content {
namespace {

using engine::SceneObject;

// The managers. AppManager comes first so that it is registered before any experience
// controller is created; the start-up entry runs once all of them are enabled.
void BuildBase(engine::Scene&) {
    SceneObject* managers = SceneObject::Create("Managers");
    engine::Transform* root = &managers->transform();

    SceneObject::Create("AppManager", root)->AddComponent<app::AppManager>();
    SceneObject* events = SceneObject::Create("EventSystem", root);
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::PointerInputModule>();

    SceneObject* overlay = SceneObject::Create("Overlay", root);
    overlay->AddComponent<engine::Canvas>();
    SceneObject* versionObject = SceneObject::Create("VersionLabel", &overlay->transform());
    auto* versionRect = versionObject->AddComponent<engine::InterfaceRect>();  // bottom-left corner
    versionRect->SetAnchorMin({0.f, 0.f});
    versionRect->SetAnchorMax({0.f, 0.f});
    versionRect->SetPivot({0.f, 0.f});
    versionRect->SetSizeDelta({480.f, 24.f});
    versionRect->SetAnchoredPosition({12.f, 8.f});
    auto* versionLabel = versionObject->AddComponent<engine::Text>();
    auto* build = SceneObject::Create("BuildSetup", root)->AddComponent<app::BuildSetup>();
    build->releaseType = app::ReleaseType::Alpha;
    build->targetFrameRate = 60;
    build->applicationQuitKey = engine::KeyCode::F10;  // Escape is the viewer's back key
    build->versionLabel = versionLabel;

    // The server client before the account state, which reads the stored account at creation.
    SceneObject::Create("TidewanderServer", root)->AddComponent<app::TidewanderServer>();
    SceneObject::Create("AccountManager", root)->AddComponent<app::AccountManager>();

    // Usage events (switched off in development builds).
    SceneObject* analytics = SceneObject::Create("Analytics", root);
    analytics->AddComponent<app::AnalyticsManager>();
    analytics->AddComponent<app::AnalyticsControlMode>();
    analytics->AddComponent<app::AnalyticsDevice>();
    analytics->AddComponent<app::AnalyticsExperience>();

    // Decodes a video player's media folder around playback and encodes it again at quit.
    SceneObject::Create("VantorelEncryption", root)->AddComponent<app::VantorelEncryption>();

    SceneObject* loadingScreen = SceneObject::Create("LoadingScreen", root);
    loadingScreen->AddComponent<app::LoadScreen>();
    auto* loading = SceneObject::Create("LoadingManager", root)->AddComponent<app::LoadingManager>();
    loading->loadingScreen = loadingScreen;

    // The gaze ray of Goggles mode, before the rig: it listens for the camera the rig announces
    // when it is created.
    SceneObject::Create("GazeInputManager", root)->AddComponent<app::GazeInputManager>();
    BuildCameraRig(nullptr);

    SceneObject::Create("StartupEntry", root)->AddComponent<app::StartupEntry>();
}

void BuildMenu(engine::Scene&) {
    SceneObject* menu = SceneObject::Create("MenuStandIn");
    SceneObject* socket = SceneObject::Create("CameraSocket", &menu->transform());
    socket->transform().SetLocalPosition({0, 1.6f, -2.f});

    // A lit cube where the marker would be stands in for the menu world, so that a run shows
    // something in front of the camera.
    SceneObject* sun = SceneObject::Create("Sun", &menu->transform());
    sun->transform().SetLocalRotation(engine::Math::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();
    SceneObject* cube = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Cube, "StandInCube", &menu->transform());
    cube->transform().SetLocalPosition({0, 1.6f, 0});
    cube->transform().SetLocalRotation(engine::Math::Euler(20, 35, 0));
    cube->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    auto material = engine::Material::Create("Lit", "StandInCube");
    material->SetColor({0.1f, 0.65f, 0.75f, 1.f});
    cube->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    cube->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, 0.3f, 0}; });

    // Light rippling over the sand below it.
    SceneObject* sand = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Plane, "Sand", &menu->transform());
    sand->transform().SetLocalPosition({0, 0.7f, 0});
    sand->transform().SetLocalScale({0.4f, 1.f, 0.4f});
    auto sandMaterial = engine::Material::Create("Unlit/Textured", "Sand");
    sandMaterial->SetMainTexture(RippleTexture());
    sandMaterial->SetMainTextureScale({3.f, 3.f});
    sand->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(sandMaterial);
    sand->AddConfigured<app::ScrollTexture>([](app::ScrollTexture& s) { s.ScrollSpeed = {{0.04f, 0.015f}}; });

    auto* controller = menu->AddComponent<MenuStandInController>();
    controller->experience = app::Experience::Menu;
    controller->sceneName = kMenuScene;
    controller->cameraSocket = socket;

    // The sample videos, until the menu world's video buttons exist.
    SceneObject* canvas = SceneObject::Create("VideoButtons", &menu->transform());
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    struct Sample {
        const char* base;
        const char* label;
        const char* title;
        bool flat;
    };
    const Sample samples[] = {{"Sample_360", "360 video", "A 360-degree test card", false},
                              {"Sample_Flat", "Flat video", "A flat test card", true}};
    controller->shownWhileOpen = canvas;
    float y = 40.f;
    for (const Sample& sample : samples) {
        engine::Button* button =
            AddButton(canvas, std::string(sample.base) + "Button", sample.label, {1.f, 0.f}, {-24.f, y}, {220.f, 56.f});
        y += 72.f;
        SceneObject* o = button->sceneObject();
        auto* open = o->AddComponent<VideoStandInButton>();
        open->baseName = sample.base;
        open->title = sample.title;
        open->location = "The stand-in server";
        open->flat = sample.flat;
        engine::Ref<VideoStandInButton> ref(open);
        button->onClick.Add(open, [ref] {
            if (ref) ref->Open();
        });
    }
}

void BuildEndlessRunner(engine::Scene&) {
    SceneObject* runner = SceneObject::Create("EndlessRunner");
    auto* controller = runner->AddComponent<app::EndlessRunnerManager>();
    controller->experience = app::Experience::Hungry_Hungry_Whale;
    controller->sceneName = kEndlessRunnerScene;
}

}  // namespace

void RegisterContent() {
    engine::InterfaceProperties::Register();
    app::FBXAttributeAnimator::RegisterProperties();
    engine::SceneManager::RegisterScene(kFirstScene, BuildBase);
    engine::SceneManager::RegisterScene(kMenuScene, BuildMenu);
    engine::SceneManager::RegisterScene(kEndlessRunnerScene, BuildEndlessRunner);
    RegisterKitDemoScene();
    RegisterPhotoOpScenes();
    RegisterVideoScene();
}

}  // namespace content
