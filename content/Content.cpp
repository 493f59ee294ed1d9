#include "content/Content.h"

#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/EndlessRunnerManager.h"
#include "app/core/ExperienceCamera.h"
#include "app/core/LoadScreen.h"
#include "app/core/LoadingManager.h"
#include "app/core/StartupEntry.h"
#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"
#include "content/KitDemoScene.h"
#include "content/MenuStandInController.h"
#include "platform/engine.h"
#include "platform/engine/animation/interface/InterfaceProperties.h"
#include "platform/engine/ui/Canvas.h"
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

    SceneObject* overlay = SceneObject::Create("Overlay", root);
    overlay->AddComponent<engine::Canvas>();
    auto* versionLabel = SceneObject::Create("VersionLabel", &overlay->transform())->AddComponent<engine::Text>();
    auto* build = SceneObject::Create("BuildSetup", root)->AddComponent<app::BuildSetup>();
    build->releaseType = app::ReleaseType::Alpha;
    build->targetFrameRate = 60;
    build->applicationQuitKey = engine::KeyCode::Escape;
    build->versionLabel = versionLabel;

    // The server client before the account state, which reads the stored account at creation.
    SceneObject::Create("TidewanderServer", root)->AddComponent<app::TidewanderServer>();
    SceneObject::Create("AccountManager", root)->AddComponent<app::AccountManager>();

    SceneObject* loadingScreen = SceneObject::Create("LoadingScreen", root);
    loadingScreen->AddComponent<app::LoadScreen>();
    auto* loading = SceneObject::Create("LoadingManager", root)->AddComponent<app::LoadingManager>();
    loading->loadingScreen = loadingScreen;

    SceneObject* camera = SceneObject::Create("ExperienceCamera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<app::ExperienceCamera>();

    SceneObject::Create("StartupEntry", root)->AddComponent<app::StartupEntry>();
}

void BuildMenu(engine::Scene&) {
    SceneObject* menu = SceneObject::Create("MenuStandIn");
    SceneObject* socket = SceneObject::Create("CameraSocket", &menu->transform());
    socket->transform().SetLocalPosition({0, 1.6f, -2.f});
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
    engine::SceneManager::RegisterScene(kFirstScene, BuildBase);
    engine::SceneManager::RegisterScene(kMenuScene, BuildMenu);
    engine::SceneManager::RegisterScene(kEndlessRunnerScene, BuildEndlessRunner);
    RegisterKitDemoScene();
}

}  // namespace content
