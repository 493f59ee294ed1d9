#include "content/Content.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsSenders.h"
#include "app/art/FBXAttributeAnimator.h"
#include "app/art/RotateOverTime.h"
#include "app/art/ScrollTexture.h"
#include "app/camera/ControlTypeUISwapper.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/EndlessRunnerManager.h"
#include "app/core/LoadScreen.h"
#include "app/core/LoadingManager.h"
#include "app/core/StartupEntry.h"
#include "app/content/VantorelEncryption.h"
#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"
#include "content/CameraRigBuilder.h"
#include "content/GazeBuilder.h"
#include "content/GeneratedTextures.h"
#include "content/KitDemoScene.h"
#include "content/MenuStandInController.h"
#include "content/MenuStandInParts.h"
#include "content/OnboardingScreens.h"
#include "content/PhotoOpScenes.h"
#include "content/PopUpBuilder.h"
#include "VantorelEventSystem/MousePointerBehaviour.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "content/SceneWidgets.h"
#include "content/VideoScene.h"
#include "content/VideoStandInButton.h"
#include "platform/ar.h"
#include "platform/engine.h"
#include "platform/mobile.h"
#include "platform/engine/animation/interface/InterfaceProperties.h"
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
#include "platform/fps_monitor.h"

namespace content {
namespace {

using engine::SceneObject;

// The version line on the overlay: in the screen's bottom-left corner (`centre` 0), or
// centred on that fraction of the screen's width near its bottom.
engine::Text* VersionLabel(const char* name, engine::Transform* parent, float centre) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::InterfaceRect>();
    rect->SetAnchorMin({centre, 0.f});
    rect->SetAnchorMax({centre, 0.f});
    rect->SetPivot({centre > 0.f ? 0.5f : 0.f, 0.f});
    rect->SetSizeDelta({480.f, 24.f});
    rect->SetAnchoredPosition({centre > 0.f ? 0.f : 12.f, centre > 0.f ? 48.f : 8.f});
    auto* text = object->AddComponent<engine::Text>();
    if (centre > 0.f) text->alignment = engine::TextAnchor::LowerCenter;
    return text;
}

// The managers. AppManager comes first so that it is registered before any experience
// controller is created; the start-up entry runs once all of them are enabled.
void BuildBase(engine::Scene&) {
    SceneObject* managers = SceneObject::Create("Managers");
    engine::Transform* root = &managers->transform();

    SceneObject::Create("AppManager", root)->AddComponent<app::AppManager>();

    SceneObject* overlay = SceneObject::Create("Overlay", root);
    overlay->AddComponent<engine::Canvas>();
    auto* versionLabel = VersionLabel("VersionLabel", &overlay->transform(), 0.f);  // bottom-left corner
    // The frame-rate monitor on a canvas of its own, over every screen.
    SceneObject* monitorCanvas = SceneObject::Create("FpsMonitorCanvas", root);
    monitorCanvas->AddComponent<engine::Canvas>()->sortingOrder = 900;  // under the stereo split line
    SceneObject* monitor = SceneObject::Create("FpsMonitor", &monitorCanvas->transform());
    auto* monitorRect = monitor->AddComponent<engine::InterfaceRect>();  // top-right corner
    monitorRect->SetAnchorMin({1.f, 1.f});
    monitorRect->SetAnchorMax({1.f, 1.f});
    monitorRect->SetPivot({1.f, 1.f});
    monitorRect->SetSizeDelta({370.f, 70.f});
    monitorRect->SetAnchoredPosition({-10.f, -10.f});
    auto* build = SceneObject::Create("BuildSetup", root)->AddComponent<app::BuildSetup>();
    build->releaseType = app::ReleaseType::Alpha;
    build->targetFrameRate = 60;
    build->applicationQuitKey = engine::KeyCode::F10;  // Escape is the viewer's back key
    build->versionLabel = versionLabel;
    build->frameRateMonitor = monitor->AddComponent<platform::FpsMonitor>();
    if (build->releaseType != app::ReleaseType::Published) {
        // In Goggles mode the line sits low in the middle of each eye's half, where the lens
        // shows it, instead of the screen's corner.
        SceneObject* goggles = SceneObject::CreateInactive("GogglesVersionLabels", &overlay->transform());
        auto* whole = goggles->AddComponent<engine::InterfaceRect>();  // the whole screen
        whole->SetAnchorMin({0.f, 0.f});
        whole->SetAnchorMax({1.f, 1.f});
        whole->SetSizeDelta({0.f, 0.f});
        for (float eyeCentre : {0.25f, 0.75f})
            VersionLabel("EyeVersionLabel", &goggles->transform(), eyeCentre)->text = build->VersionText();
        auto* swapper = SceneObject::Create("VersionLabelSwapper", root)->AddComponent<app::ControlTypeUISwapper>();
        swapper->phoneUI = versionLabel->sceneObject();
        swapper->vrUI = goggles;
    }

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

    BuildGaze(root, *BuildCameraRig(nullptr));
    BuildPopUps(root);

    // Screen taps for the interface, the pop-ups and the dialog: the mouse (or the first
    // touch) as the pointer.
    SceneObject* events = SceneObject::Create("EventSystem", root);
    events->AddComponent<Vantorel::Events::TouchableEventSystem>();
    events->AddComponent<Vantorel::Events::MousePointerBehaviour>();

    // The first-run and account screens, run once the menu opens.
    BuildOnboardingScreens(root);

    SceneObject::Create("StartupEntry", root)->AddComponent<app::StartupEntry>();
}

// A box of the stand-in world: `size` in metres, its base centred at `base`.
SceneObject* WorldBlock(const char* name, engine::Transform* parent, const engine::Vector3& base,
                        const engine::Vector3& size, const engine::Color& color) {
    SceneObject* block = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Cube, name, parent);
    block->transform().SetLocalPosition(base + engine::Vector3(0, size.y * 0.5f, 0));
    block->transform().SetLocalScale(size);
    auto material = engine::Material::Create("Lit", name);
    material->SetColor(color);
    block->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return block;
}

void BuildMenu(engine::Scene&) {
    SceneObject* menu = SceneObject::Create("MenuStandIn");
    SceneObject* socket = SceneObject::Create("CameraSocket", &menu->transform());
    socket->transform().SetLocalPosition({0, 1.6f, -2.f});

    SceneObject* sun = SceneObject::Create("Sun", &menu->transform());
    sun->transform().SetLocalRotation(engine::Math::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();

    // The tracked cube (6 cm) and, standing on its top face, a small world that stands in for
    // the menu world: an island with light rippling over its sand, and a turning tower that
    // shows which way is up.
    SceneObject* target = SceneObject::Create("CubeTarget", &menu->transform());
    target->AddComponent<ar::CubeTarget>();
    auto* handler = target->AddComponent<ar::TrackableEventHandler>();
    SceneObject* world = SceneObject::Create("World", &target->transform());
    const float top = ar::CubeGeometry{}.edge * 0.5f;
    WorldBlock("Island", &world->transform(), {0, top, 0}, {0.12f, 0.015f, 0.12f}, {0.1f, 0.65f, 0.75f, 1.f});
    SceneObject* tower =
        WorldBlock("Tower", &world->transform(), {0, top + 0.015f, 0}, {0.02f, 0.07f, 0.02f}, {0.95f, 0.45f, 0.3f, 1.f});
    tower->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, 0.3f, 0}; });
    SceneObject* sand = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Plane, "Sand", &world->transform());
    sand->transform().SetLocalPosition({0, top + 0.0155f, 0});
    sand->transform().SetLocalScale({0.008f, 1.f, 0.008f});  // the plane is 10 m wide: 8 cm
    auto sandMaterial = engine::Material::Create("Unlit/Textured", "Sand");
    sandMaterial->SetMainTexture(RippleTexture());
    sandMaterial->SetMainTextureScale({3.f, 3.f});
    sand->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(sandMaterial);
    sand->AddConfigured<app::ScrollTexture>([](app::ScrollTexture& s) { s.ScrollSpeed = {{0.04f, 0.015f}}; });

    BuildDwellRow(&menu->transform());
    BuildMiniMenu(&menu->transform());

    auto* controller = menu->AddComponent<MenuStandInController>();
    controller->experience = app::Experience::Menu;
    controller->sceneName = kMenuScene;
    controller->cameraSocket = socket;
    controller->cubeHandler = handler;
    controller->world = world;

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
    // Small and in the corner, clear of the camera picture the menu shows.
    float y = 12.f;
    for (const Sample& sample : samples) {
        engine::Button* button =
            AddButton(canvas, std::string(sample.base) + "Button", sample.label, {1.f, 0.f}, {-12.f, y}, {150.f, 40.f});
        y += 48.f;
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
    platform::RegisterDesktopDatePicker();
    app::FBXAttributeAnimator::RegisterProperties();
    engine::SceneManager::RegisterScene(kFirstScene, BuildBase);
    engine::SceneManager::RegisterScene(kMenuScene, BuildMenu);
    engine::SceneManager::RegisterScene(kEndlessRunnerScene, BuildEndlessRunner);
    RegisterKitDemoScene();
    RegisterPhotoOpScenes();
    RegisterPopUpTemplates();
    RegisterVideoScene();
}

}  // namespace content
