#include "content/Content.h"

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
#include "app/server/AccountManager.h"
#include "app/server/TidewanderServer.h"
#include "content/CameraRigBuilder.h"
#include "content/GazeBuilder.h"
#include "content/GeneratedTextures.h"
#include "content/KitDemoScene.h"
#include "content/MenuScene.h"
#include "content/OnboardingScreens.h"
#include "content/PhotoOpScenes.h"
#include "content/PopUpBuilder.h"
#include "VantorelEventSystem/MousePointerBehaviour.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "content/SceneWidgets.h"
#include "content/VideoScene.h"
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
    auto* build = SceneObject::Create("BuildSetup", root)->AddComponent<app::BuildSetup>();
    build->releaseType = app::ReleaseType::Alpha;
    build->targetFrameRate = 60;
    build->applicationQuitKey = engine::KeyCode::F10;  // Escape is the viewer's back key
    build->versionLabel = versionLabel;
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
    RegisterMenuScene();
    engine::SceneManager::RegisterScene(kEndlessRunnerScene, BuildEndlessRunner);
    RegisterKitDemoScene();
    RegisterPhotoOpScenes();
    RegisterPopUpTemplates();
    RegisterVideoScene();
}

}  // namespace content
