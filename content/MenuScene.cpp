#include "content/MenuScene.h"

#include "VantorelQuiz/QuizManager.h"
#include "app/analytics/AnalyticsSenders.h"
#include "app/art/RotateOverTime.h"
#include "app/art/ScrollTexture.h"
#include "app/camera/ControlTypeUISwapper.h"
#include "app/screens/ProfileScreens.h"
#include "app/experiences/ThumbnailDisplay.h"
#include "app/experiences/ThumbnailPOI_Details.h"
#include "app/menu/ARFocus.h"
#include "app/menu/ExperienceButtonManager.h"
#include "app/menu/ExperienceLoadButton.h"
#include "app/menu/GlobalARTarget.h"
#include "app/menu/MenuManager.h"
#include "app/menu/OpeningVideo.h"
#include "content/Content.h"
#include "content/GeneratedTextures.h"
#include "content/MenuStandInParts.h"
#include "content/OpeningVideoBuilder.h"
#include "content/ProfileScreens.h"
#include "content/SceneWidgets.h"
#include "content/VideoStandInButton.h"
#include "platform/ar.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"

#include <cmath>
#include <memory>
#include <string>

namespace content {
namespace {

constexpr const char* kWhaleModel = "Models/HumpbackWhale.glb";
constexpr const char* kFishModel = "Models/Fish.glb";

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// A box of the world: `size` in metres, its base centred at `base`.
SceneObject* WorldBlock(const std::string& name, Transform* parent, const Vector3& base, const Vector3& size,
                        const Color& color, const char* shader = "Lit") {
    SceneObject* block = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Cube, name, parent);
    block->transform().SetLocalPosition(base + Vector3(0, size.y * 0.5f, 0));
    block->transform().SetLocalScale(size);
    auto material = engine::Material::Create(shader, name);
    material->SetColor(color);
    block->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return block;
}

// A rectangle filling its parent.
engine::InterfaceRect* Fill(SceneObject* o, engine::Vector2 min = {0, 0}, engine::Vector2 max = {1, 1}) {
    auto* rect = engine::InterfaceRect::Of(o);
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetSizeDelta({0, 0});
    return rect;
}

engine::Text* Caption(SceneObject* parent, const std::string& text, int size) {
    SceneObject* o = SceneObject::Create("Caption", &parent->transform());
    Fill(o);
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

// One face of a thumbnail: a coloured card with a caption, faded by its interface group.
engine::InterfaceGroup* Face(SceneObject* canvas, const char* name, const Color& color, const std::string& text,
                             float alpha) {
    SceneObject* face = SceneObject::Create(name, &canvas->transform());
    Fill(face);
    auto* group = face->AddComponent<engine::InterfaceGroup>();
    group->SetAlpha(alpha);
    auto* card = face->AddComponent<engine::Image>();
    card->color = color;
    card->raycastTarget = false;
    Caption(face, text, 44);
    return group;
}

struct MenuPanel {
    const char* name;
    const char* title;
    app::Experience experience;  // VRVideoPlayer: a video button
    const char* videoPath;
    video::StereoPacking packing;
    const char* place;
    Color color;
};

// A panel of the world: the gaze target that opens its experience, standing `at` with its front
// to the camera side (+z), with a thumbnail that turns over while it is looked at and a
// progress bar along its bottom edge.
app::MenuButtonExperienceController* Panel(Transform* parent, const MenuPanel& entry, const Vector3& at) {
    constexpr float kWidth = 0.04f, kHeight = 0.028f;
    SceneObject* panel = SceneObject::Create(std::string("Panel_") + entry.name, parent);
    panel->transform().SetLocalPosition(at);
    auto* collider = panel->AddComponent<engine::BoxCollider>();
    collider->size = {kWidth, kHeight, 0.004f};
    WorldBlock("Backing", &panel->transform(), {0, -kHeight * 0.5f - 0.001f, -0.002f}, {kWidth + 0.004f, kHeight + 0.004f, 0.002f},
               Color(0.05f, 0.15f, 0.25f));

    // The card: a world canvas of 400 by 280 units, 0.1 mm each.
    SceneObject* canvasObject = SceneObject::Create("Thumbnail", &panel->transform());
    canvasObject->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
    engine::InterfaceRect::Of(canvasObject)->SetSizeDelta({400, 280});
    canvasObject->transform().SetLocalScale(Vector3(0.0001f));
    canvasObject->transform().SetLocalRotation(engine::Math::Euler(0, 180, 0));  // faces +z
    SceneObject* card = SceneObject::Create("Card", &canvasObject->transform());  // turns and grows
    Fill(card);
    auto* picture = Face(card, "PictureFace", entry.color, entry.title, 1.f);
    auto* back = Face(card, "VideoFace", Color(0.02f, 0.1f, 0.2f), std::string(entry.title) + "\npreview", 0.f);
    SceneObject* bar = SceneObject::Create("Progress", &canvasObject->transform());
    Fill(bar, {0, 0}, {1, 0.08f});
    auto* progress = bar->AddComponent<engine::Image>();
    progress->color = Color(0.4f, 1.f, 0.9f);
    progress->type = engine::ImageType::Filled;
    progress->fillMethod = engine::FillMethod::Horizontal;
    progress->SetFillAmount(0);
    progress->raycastTarget = false;

    auto* thumbnail = canvasObject->AddConfigured<app::ThumbnailDisplay>([&](app::ThumbnailDisplay& t) {
        t.thumbnailName = entry.name;
        t.thumbnailBase = card;
        t.thumbnailCanvasGroup = picture;
        t.videoCanvasGroup = back;
    });
    auto* thumbnailCollider = canvasObject->AddComponent<engine::BoxCollider>();
    thumbnailCollider->size = {400, 280, 10};
    thumbnail->interactionThumbnailCollider = thumbnailCollider;

    panel->AddComponent<engine::AudioSource>();
    auto* audio = panel->AddComponent<app::ExperienceAudioController>();
    auto* uiButton = panel->AddComponent<engine::Button>();
    panel->AddConfigured<app::AnalyticsExperienceButton>(
        [&](app::AnalyticsExperienceButton& a) { a.experienceName = entry.title; });
    app::ExperienceLoadButton* load = nullptr;
    if (entry.experience == app::Experience::VRVideoPlayer) {
        auto* details = panel->AddConfigured<app::ThumbnailPOI_Details>([&](app::ThumbnailPOI_Details& d) {
            d.experienceTitle = entry.title;
            d.experienceLocation = entry.place;
        });
        load = panel->AddConfigured<app::ExperienceLoadButton_Video>([&](app::ExperienceLoadButton_Video& v) {
            v.videoPath = entry.videoPath;
            v.stereoPacking = entry.packing;
            v.thumbnailDetails = details;
        });
    } else {
        load = panel->AddConfigured<app::ExperienceLoadButton_Interactive>(
            [&](app::ExperienceLoadButton_Interactive& i) { i.experience = entry.experience; });
    }
    load->button = uiButton;
    load->loadingImage = progress;
    load->thumbnailDisplay = thumbnail;
    load->experienceAudioController = audio;
    return panel->AddConfigured<app::MenuButtonExperienceController>([&](app::MenuButtonExperienceController& c) {
        c.experienceButton = load;
        c.buttonCollider = collider;
        c.progressBar = bar;
        c.visitedImageOverlay = progress;
    });
}

void BuildMenu(engine::Scene&) {
    // The cube target the tracker moves, under the global AR target, off until the menu starts
    // the AR runtime.
    SceneObject* targetObject = SceneObject::Create("GlobalARTarget");
    SceneObject* cube = SceneObject::CreateInactive("CubeTarget", &targetObject->transform());
    auto* cubeTarget = cube->AddComponent<ar::CubeTarget>();
    auto* handler = cube->AddComponent<ar::TrackableEventHandler>();
    auto* target = targetObject->AddConfigured<app::GlobalARTarget>([&](app::GlobalARTarget& t) {
        t.multiTargetObject = cube;
        t.multiTarget = cubeTarget;
        t.eventHandler = handler;
    });
    handler->onTargetFound.Add(target, &app::GlobalARTarget::TrackingFound);
    handler->onTargetLost.Add(target, &app::GlobalARTarget::TrackingLost);

    SceneObject::Create("ARFocus")->AddComponent<app::ARFocus>();

    SceneObject* menu = SceneObject::Create("Menu");
    Transform* menuT = &menu->transform();
    SceneObject* socket = SceneObject::Create("CameraSocket", menuT);
    socket->transform().SetLocalPosition({0, 1.6f, -2.f});
    SceneObject* arTargetSocket = SceneObject::Create("ARTargetSocket", menuT);

    SceneObject* sun = SceneObject::Create("Sun", menuT);
    sun->transform().SetLocalRotation(engine::Math::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();
    engine::RenderSettingsValues& settings = engine::RenderSettings::Current();
    settings.skyGradient = true;  // water overhead, darker below
    settings.ambientLight = {0.32f, 0.42f, 0.5f, 1.f};

    // The world stands on the cube's top face (6 cm cube): an island with light rippling over its
    // sand, a turning lighthouse that shows which way is up, the panels behind it and bubbles.
    SceneObject* world = SceneObject::Create("World", &arTargetSocket->transform());
    SceneObject* pivot = SceneObject::CreateInactive("WorldPivot", &world->transform());
    SceneObject* content = SceneObject::CreateInactive("WorldParent", &pivot->transform());
    Transform* contentT = &content->transform();
    const float top = ar::CubeGeometry{}.edge * 0.5f;
    WorldBlock("Island", contentT, {0, top, 0}, {0.12f, 0.015f, 0.12f}, {0.1f, 0.65f, 0.75f, 1.f});
    SceneObject* tower =
        WorldBlock("Lighthouse", contentT, {-0.05f, top + 0.015f, 0.04f}, {0.014f, 0.06f, 0.014f}, {0.95f, 0.45f, 0.3f, 1.f});
    tower->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, 0.3f, 0}; });
    SceneObject* sand = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Plane, "Sand", contentT);
    sand->transform().SetLocalPosition({0, top + 0.0155f, 0});
    sand->transform().SetLocalScale({0.008f, 1.f, 0.008f});  // the plane is 10 m wide: 8 cm
    auto sandMaterial = engine::Material::Create("Unlit/Textured", "Sand");
    sandMaterial->SetMainTexture(RippleTexture());
    sandMaterial->SetMainTextureScale({3.f, 3.f});
    sand->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(sandMaterial);
    sand->AddConfigured<app::ScrollTexture>([](app::ScrollTexture& s) { s.ScrollSpeed = {{0.04f, 0.015f}}; });

    // Card colours keep clear of the island's teal and the lighthouse's orange.
    using video::StereoPacking;
    const MenuPanel panels[] = {
        {"Video360", "Reef in 360", app::Experience::VRVideoPlayer, "Sample_360.m3u8", StereoPacking::None,
         "Coral Sea\\nAustralia", Color(0.55f, 0.5f, 0.85f)},
        {"VideoFlat", "Kelp forest", app::Experience::VRVideoPlayer, "Sample_Flat.m3u8", StereoPacking::None,
         "Monterey Bay\\nCalifornia", Color(0.5f, 0.6f, 0.55f)},
        {"Humpback", "Humpback whale", app::Experience::Anatomy_Humpback, "", StereoPacking::None, "",
         Color(0.45f, 0.5f, 0.75f)},
        {"Shark", "Shark", app::Experience::Anatomy_Shark, "", StereoPacking::None, "", Color(0.6f, 0.6f, 0.65f)},
        {"Habitat", "Habitat", app::Experience::Natural_Habitat, "", StereoPacking::None, "", Color(0.55f, 0.65f, 0.5f)},
        {"Runner", "Hungry whale", app::Experience::Hungry_Hungry_Whale, "", StereoPacking::None, "",
         Color(0.85f, 0.7f, 0.35f)},
        {"PhotoOp", "Photo dive", app::Experience::PhotoOp, "", StereoPacking::None, "", Color(0.8f, 0.5f, 0.7f)},
    };
    auto* group = content->AddComponent<app::ExperienceButtonManager>();
    SceneObject* panelRoot = SceneObject::Create("Panels", contentT);
    for (int i = 0; i < 7; ++i) {
        const bool upper = i < 4;
        const int column = upper ? i : i - 4;
        // Seen from the camera side the world's -x is on the right: the first panel on the left.
        const float x = upper ? 0.066f - 0.044f * column : 0.044f - 0.044f * column;
        const Vector3 at(x, top + (upper ? 0.125f : 0.09f), -0.05f);
        app::MenuButtonExperienceController* c = Panel(&panelRoot->transform(), panels[i], at);
        group->buttons.emplace_back(c);
        group->thumbnailReferences.emplace_back(c->experienceButton->thumbnailDisplay);
    }

    // Bubbles rising slowly round the island.
    SceneObject* bubbles = SceneObject::CreateInactive("Bubbles", &pivot->transform());
    for (int i = 0; i < 8; ++i) {
        const float angle = glm::radians(45.f * static_cast<float>(i));
        SceneObject* bubble = engine::PrimitiveMesh::CreateObject(engine::PrimitiveType::Sphere,
                                                                  "Bubble" + std::to_string(i), &bubbles->transform());
        bubble->transform().SetLocalPosition({0.075f * std::sin(angle), top + 0.02f + 0.012f * (i % 4), 0.075f * std::cos(angle)});
        bubble->transform().SetLocalScale(Vector3(0.004f + 0.002f * (i % 3)));
        auto material = engine::Material::Create("Unlit/Color", "Bubble");
        material->SetColor({0.8f, 0.95f, 1.f, 1.f});
        bubble->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }

    // Over the island a humpback circles with a school of fish, to the sound of the sea.
    SceneObject* circle = SceneObject::Create("WhaleCircle", contentT);
    circle->transform().SetLocalPosition({0, top + 0.07f, 0});
    circle->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, 0.25f, 0}; });
    SceneObject* whale = engine::Resources::LoadModel(kWhaleModel)->Instantiate(&circle->transform());
    whale->transform().SetLocalPosition({-0.06f, 0, 0});
    whale->transform().SetLocalRotation(engine::Math::Euler(0, 180, 0));  // nose along the circle
    whale->transform().SetLocalScale({0.035f, 0.035f, 0.035f});              // 7 cm long
    SceneObject* school = SceneObject::Create("FishSchool", contentT);
    school->transform().SetLocalPosition({0, top + 0.11f, 0});
    school->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, -0.6f, 0}; });
    auto fishModel = engine::Resources::LoadModel(kFishModel);
    for (int i = 0; i < 24; ++i) {
        SceneObject* fish = fishModel->Instantiate(&school->transform());
        const float angle = 0.2618f * static_cast<float>(i), radius = 0.045f + 0.006f * static_cast<float>(i % 4);
        fish->transform().SetLocalPosition({radius * std::cos(angle), 0.005f * static_cast<float>(i % 5), radius * std::sin(angle)});
        fish->transform().SetLocalRotation(engine::Math::Euler(0, -angle * engine::Math::kRad2Deg, 0));
        fish->transform().SetLocalScale({0.08f, 0.08f, 0.08f});
    }
    auto* ambience = menu->AddComponent<engine::AudioSource>();
    ambience->SetClip(engine::AudioClip::Load(engine::Resources::FindFile("Sounds/AmbientOcean.wav")));
    ambience->SetLoop(true);
    ambience->SetVolume(0.6f);
    ambience->playOnCreate = true;

    BuildDwellRow(menuT);
    BuildMiniMenu(menuT);
    // The profile side panel (edit profile, support, help, privacy, leaderboards, sign out), a
    // touch interface: shown in Phone mode only.
    SceneObject::Create("ProfilePanelSwapper", menuT)->AddComponent<app::ControlTypeUISwapper>()->phoneUI =
        BuildProfilePanel(menuT)->sceneObject();

    // The quiz the next run asks; the catalog's first until the menu's quiz buttons choose.
    SceneObject::Create("QuizAssigner", menuT)->AddComponent<Vantorel::Quiz::QuizAssigner>();

    // Buttons for the mouse that open the sample videos (signed in: streamed; else the sample
    // files): small and in the corner, clear of the camera picture the menu shows.
    SceneObject* videoButtons = SceneObject::Create("VideoButtons", menuT);
    videoButtons->AddComponent<engine::Canvas>();
    videoButtons->AddComponent<engine::GraphicRaycaster>();
    struct Sample {
        const char* base;
        const char* label;
        const char* title;
        bool flat;
    };
    const Sample samples[] = {{"Sample_360", "360 video", "A 360-degree test card", false},
                              {"Sample_Flat", "Flat video", "A flat test card", true}};
    float y = 12.f;
    for (const Sample& sample : samples) {
        engine::Button* button = AddButton(videoButtons, std::string(sample.base) + "Button", sample.label, {1.f, 0.f},
                                           {-12.f, y}, {150.f, 40.f});
        y += 48.f;
        auto* open = button->sceneObject()->AddConfigured<VideoStandInButton>([&](VideoStandInButton& v) {
            v.baseName = sample.base;
            v.title = sample.title;
            v.location = "The stand-in server";
            v.flat = sample.flat;
        });
        engine::Ref<VideoStandInButton> ref(open);
        button->onClick.Add(open, [ref] {
            if (ref) ref->Open();
        });
    }

    app::OpeningVideo* opening = BuildOpeningVideo(menuT);

    auto* controller = menu->AddConfigured<app::MenuManager>([&](app::MenuManager& m) {
        m.experience = app::Experience::Menu;
        m.sceneName = kMenuScene;
        m.cameraSocket = socket;
        m.arTargetSocket = arTargetSocket;
        m.world = world;
        m.worldPivotTransform = pivot;
        m.worldParent = content;
        m.bubblesParent = bubbles;
        m.openingVideo = opening;
        m.experienceButtonManagers = {group};
        m.VRMenuScale = Vector3(1.5f);
        m.NormalMenuScale = Vector3(1.f);
    });
    opening->manager = controller;
    controller->returnButton = BuildReturnButton(menuT, controller);
}

}  // namespace

void RegisterMenuScene() { engine::SceneManager::RegisterScene(kMenuScene, BuildMenu); }

}  // namespace content
