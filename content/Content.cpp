#include "content/Content.h"

#include "VantorelQuiz/QuizManager.h"
#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsSenders.h"
#include "app/art/FBXAttributeAnimator.h"
#include "app/camera/ControlTypeUISwapper.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/EndlessRunnerManager.h"
#include "app/core/LoadScreen.h"
#include "app/core/LoadingManager.h"
#include "app/core/StartupEntry.h"
#include "app/content/VantorelEncryption.h"
#include "app/experiences/LineTracker.h"
#include "app/experiences/LookAtComponents.h"
#include "app/experiences/Rotators.h"
#include "app/experiences/TileTreadmill.h"
#include "app/experiences/TorchController.h"
#include "app/experiences/TrackTransform.h"
#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"
#include "content/AnatomyScenes.h"
#include "content/CameraRigBuilder.h"
#include "content/GazeBuilder.h"
#include "content/GeneratedTextures.h"
#include "content/HabitatScene.h"
#include "content/KitDemoScene.h"
#include "content/MenuScene.h"
#include "content/OnboardingScreens.h"
#include "content/ProfileScreens.h"
#include "content/PhotoOpScenes.h"
#include "content/PopUpBuilder.h"
#include "content/QuizScene.h"
#include "VantorelEventSystem/MousePointerBehaviour.h"
#include "app/camera/CameraRig.h"
#include "app/camera/CameraRigCanvasController.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "content/SceneWidgets.h"
#include "content/VideoScene.h"
#include "platform/ar.h"
#include "platform/engine.h"
#include "platform/mobile.h"
#include "platform/engine/animation/interface/InterfaceProperties.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/render/RenderSettings.h"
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

// The camera torch's switch in the screen's top-left corner, under the experiences' back
// buttons: a ring while off, a disc while on.
void BuildTorch(engine::Transform* root) {
    SceneObject* canvas = SceneObject::Create("TorchCanvas", root);
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 5;
    canvas->AddComponent<engine::GraphicRaycaster>();
    SceneObject* button = SceneObject::Create("TorchButton", &canvas->transform());
    PlaceRect(button, {0.f, 1.f}, {12.f, -80.f}, {56.f, 56.f});
    auto* icon = button->AddComponent<engine::Image>();
    icon->color = engine::Color(1.f, 0.92f, 0.5f, 1.f);
    auto* torchButton = button->AddConfigured<app::TorchButton>([&](app::TorchButton& t) {
        t.torchImage = icon;
        t.torchIcon_Off = engine::Sprite::FromTexture(RingTexture(96, 0.3f));
        t.torchIcon_On = engine::Sprite::FromTexture(RingTexture(96, 1.f));
    });
    auto* torch = SceneObject::Create("TorchController", root)->AddComponent<app::TorchController>();
    torch->torchButtons = {torchButton};
    button->AddComponent<engine::Button>()->onClick.Add(torch, &app::TorchController::ToggleTorchlightOn);
}

// The managers. AppManager comes first so that it is registered before any experience
// controller is created; the start-up entry runs once all of them are enabled.
void BuildBase(engine::Scene&) {
    SceneObject* managers = SceneObject::Create("Managers");
    engine::Transform* root = &managers->transform();

    SceneObject::Create("AppManager", root)->AddConfigured<app::AppManager>([](app::AppManager& m) {
        m.quizReference.guid = kQuizControllerId;
    });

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

    BuildTorch(root);
    app::CameraRigCanvasController* rigCanvases = BuildCameraRig(nullptr);
    BuildGaze(root, *rigCanvases);
    BuildPopUps(root);

    // Screen taps for the interface, the pop-ups and the dialog: the mouse (or the first
    // touch) as the pointer.
    SceneObject* events = SceneObject::Create("EventSystem", root);
    events->AddComponent<Vantorel::Events::TouchableEventSystem>();
    auto* mouse = events->AddComponent<Vantorel::Events::MousePointerBehaviour>();
    // The mouse sees the world through the rig's current camera, so taps reach its 3D panels too.
    if (auto* rig = rigCanvases->GetComponent<app::CameraRig>()) {
        mouse->SetCamera(rig->GetActiveCamera() ? rig->GetActiveCamera() : rig->normalCamera.get());
        engine::Ref<Vantorel::Events::MousePointerBehaviour> pointer(mouse);
        rig->onCameraChange.Add(mouse, [pointer](engine::Camera* camera) {
            if (pointer) pointer->SetCamera(camera);
        });
    }

    // The first-run and account screens, run once the menu opens, and the profile editing
    // window that the account badge and the menu's profile panel open.
    BuildProfileEditWindow(root, BuildOnboardingScreens(root));

    SceneObject::Create("StartupEntry", root)->AddComponent<app::StartupEntry>();
}

// The endless runner's floor: a treadmill of sea-floor tiles sliding past the camera, the
// middle three of them one ridge that always passes in order.
void BuildEndlessRunner(engine::Scene&) {
    SceneObject* runner = SceneObject::CreateInactive("EndlessRunner");
    SceneObject* socket = SceneObject::Create("CameraSocket", &runner->transform());
    socket->transform().SetLocalPosition({0, 1.6f, -4.f});
    SceneObject* floor = SceneObject::Create("Treadmill", &runner->transform());
    floor->transform().SetLocalPosition({0, 0, 16.f});
    auto* settings = floor->AddComponent<app::HabitatManager>();
    settings->tileDestroyTime = 12;
    SceneObject* tiles = SceneObject::Create("Tiles", &floor->transform());
    auto sandMaterial = engine::Material::Create("Lit", "RunnerSand");
    sandMaterial->SetColor({0.76f, 0.68f, 0.5f});
    auto ridgeMaterial = engine::Material::Create("Lit", "RunnerRidge");
    ridgeMaterial->SetColor({0.45f, 0.5f, 0.42f});
    constexpr int kTiles = 9;
    for (int i = 0; i < kTiles; ++i) {
        const bool ridge = i >= 3 && i <= 5;
        SceneObject* tile = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Cube,
                                                                "Tile" + std::to_string(i), &tiles->transform());
        tile->transform().SetLocalScale({6.f, ridge ? 0.6f : 0.2f, 3.9f});
        tile->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(ridge ? ridgeMaterial : sandMaterial);
        JoinRun(tile, i, 3, 5);
        tile->SetActive(false);
    }
    AddTreadmill(floor, tiles, settings);
    // The player's whale swims ahead of the camera, following its turns at the floor's height.
    SceneObject* whale = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Sphere, "Whale", &runner->transform());
    whale->transform().SetLocalScale({0.6f, 0.4f, 1.4f});
    whale->transform().SetLocalPosition({0, 0.8f, 0});
    auto whaleMaterial = engine::Material::Create("Lit", "RunnerWhale");
    whaleMaterial->SetColor({0.25f, 0.32f, 0.45f});
    whale->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(whaleMaterial);
    whale->AddConfigured<app::TrackTransform>([](app::TrackTransform& t) {
        t.autoAssignMainCamera = true;
        t.properties = app::TrackTransform::Position;
        t.positionMask = app::TrackTransform::X | app::TrackTransform::Z;
        t.positionOffset = {0, 0, 3.f};
        t.positionOffsetSpace = app::TrackTransform::OffsetSpace::Target;
        t.positionLag = 0.05f;
    });
    // A school of fish circling ahead, and a buoy tied to the whale by a line.
    SceneObject* school = SceneObject::Create("FishSchool", &runner->transform());
    school->transform().SetLocalPosition({0, 2.5f, 10.f});
    school->AddConfigured<app::GO_Rotater>([](app::GO_Rotater& r) { r.m_RotationSpeed = 40; });
    auto fishMaterial = engine::Material::Create("Lit", "RunnerFish");
    fishMaterial->SetColor({0.95f, 0.6f, 0.2f});
    for (int i = 0; i < 5; ++i) {
        SceneObject* fish = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Sphere, "Fish" + std::to_string(i),
                                                                &school->transform());
        const float angle = static_cast<float>(i) * 72.f;
        fish->transform().SetLocalPosition(engine::Math::Euler(0, angle, 0) * engine::Vector3(0, 0.3f * (i % 2), 2.f));
        fish->transform().SetLocalEulerAngles({0, angle + 90.f, 0});
        fish->transform().SetLocalScale({0.15f, 0.15f, 0.35f});
        fish->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(fishMaterial);
    }
    SceneObject* buoy = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Cube, "Buoy", &runner->transform());
    buoy->transform().SetLocalPosition({1.5f, 3.f, 6.f});
    buoy->transform().SetLocalScale({0.3f, 0.3f, 0.05f});
    buoy->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(fishMaterial);
    buoy->AddComponent<app::LookAtCamera>();
    SceneObject::Create("BuoyLine", &runner->transform())->AddConfigured<app::LineTracker>([&](app::LineTracker& l) {
        l.pointOfInterest = whale;
        l.displayLabel = buoy;
        l.lineWidth = 0.02f;
    });
    auto* controller = runner->AddComponent<app::EndlessRunnerManager>();
    controller->experience = app::Experience::Hungry_Hungry_Whale;
    controller->sceneName = kEndlessRunnerScene;
    controller->cameraSocket = socket;
    runner->SetActive(true);
}

}  // namespace

void RegisterContent() {
    engine::InterfaceProperties::Register();
    platform::RegisterDesktopDatePicker();
    app::FBXAttributeAnimator::RegisterProperties();
    engine::SceneManager::RegisterScene(kFirstScene, BuildBase);
    RegisterMenuScene();
    RegisterAnatomyScenes();
    RegisterHabitatScene();
    engine::SceneManager::RegisterScene(kEndlessRunnerScene, BuildEndlessRunner);
    RegisterKitDemoScene();
    RegisterPhotoOpScenes();
    RegisterPopUpTemplates();
    RegisterQuizScene();
    RegisterVideoScene();
}

}  // namespace content
