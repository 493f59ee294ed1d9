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
#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"
#include "content/CameraRigBuilder.h"
#include "content/GeneratedTextures.h"
#include "content/KitDemoScene.h"
#include "content/PhotoOpScenes.h"
#include "content/MenuStandInController.h"
#include "platform/engine.h"
#include "platform/engine/animation/interface/InterfaceProperties.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

namespace content {
namespace {

using engine::SceneObject;

constexpr const char* kWhaleModel = "Models/HumpbackWhale.glb";
constexpr const char* kFishModel = "Models/Fish.glb";

// The managers. AppManager comes first so that it is registered before any experience
// controller is created; the start-up entry runs once all of them are enabled.
void BuildBase(engine::Scene&) {
    SceneObject* managers = SceneObject::Create("Managers");
    engine::Transform* root = &managers->transform();

    SceneObject::Create("AppManager", root)->AddComponent<app::AppManager>();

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

    SceneObject* loadingScreen = SceneObject::Create("LoadingScreen", root);
    loadingScreen->AddComponent<app::LoadScreen>();
    auto* loading = SceneObject::Create("LoadingManager", root)->AddComponent<app::LoadingManager>();
    loading->loadingScreen = loadingScreen;

    BuildCameraRig(nullptr);

    SceneObject::Create("StartupEntry", root)->AddComponent<app::StartupEntry>();
}

void BuildMenu(engine::Scene&) {
    SceneObject* menu = SceneObject::Create("MenuStandIn");
    SceneObject* socket = SceneObject::Create("CameraSocket", &menu->transform());
    socket->transform().SetLocalPosition({0, 1.6f, -2.f});

    // Where the marker would be, a humpback circles slowly over the sand with a school of
    // fish, under a water-gradient sky, to the sound of the sea.
    SceneObject* sun = SceneObject::Create("Sun", &menu->transform());
    sun->transform().SetLocalRotation(engine::Math::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();
    engine::RenderSettingsValues& settings = engine::RenderSettings::Current();
    settings.skyGradient = true;
    settings.ambientLight = {0.32f, 0.42f, 0.5f, 1.f};

    SceneObject* circle = SceneObject::Create("WhaleCircle", &menu->transform());
    circle->transform().SetLocalPosition({0, 1.5f, 0.2f});
    circle->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, 0.25f, 0}; });
    if (SceneObject* whale = engine::Resources::LoadModel(kWhaleModel)->Instantiate(&circle->transform())) {
        whale->transform().SetLocalPosition({-0.45f, 0, 0});
        whale->transform().SetLocalRotation(engine::Math::Euler(0, 180, 0));  // nose along the circle
        whale->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    }
    SceneObject* school = SceneObject::Create("FishSchool", &menu->transform());
    school->transform().SetLocalPosition({0, 1.9f, 0.6f});
    school->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, -0.6f, 0}; });
    auto fishModel = engine::Resources::LoadModel(kFishModel);
    for (int i = 0; i < 24; ++i) {
        SceneObject* fish = fishModel->Instantiate(&school->transform());
        if (!fish) break;
        const float angle = 0.2618f * static_cast<float>(i), radius = 0.5f + 0.06f * static_cast<float>(i % 4);
        fish->transform().SetLocalPosition({radius * std::cos(angle), 0.05f * static_cast<float>(i % 5), radius * std::sin(angle)});
        fish->transform().SetLocalRotation(engine::Math::Euler(0, -angle * engine::Math::kRad2Deg, 0));
    }
    auto* ambience = menu->AddComponent<engine::AudioSource>();
    ambience->SetClip(engine::AudioClip::Load(engine::Resources::FindFile("Sounds/AmbientOcean.wav")));
    ambience->SetLoop(true);
    ambience->SetVolume(0.6f);
    ambience->playOnCreate = true;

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
}

}  // namespace content
