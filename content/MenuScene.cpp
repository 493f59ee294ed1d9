#include "content/MenuScene.h"

#include "VantorelQuiz/Leaderboards.h"
#include "VantorelQuiz/QuizManager.h"
#include "app/analytics/AnalyticsSenders.h"
#include "app/art/RotateOverTime.h"
#include "app/art/ScrollTexture.h"
#include "app/camera/ControlTypeUISwapper.h"
#include "app/screens/ProfileScreens.h"
#include "app/experiences/ThumbnailDisplay.h"
#include "app/experiences/ThumbnailPOI_Details.h"
#include "app/experiences/TrackTransform.h"
#include "app/gaze/QuizButtonEventController.h"
#include "app/menu/ARFocus.h"
#include "app/menu/ExperienceButtonManager.h"
#include "app/menu/ExperienceLoadButton.h"
#include "app/menu/ExperienceLoadQuizMenu.h"
#include "app/menu/GlobalARTarget.h"
#include "app/menu/MenuManager.h"
#include "app/menu/OpeningVideo.h"
#include "app/menu/QuizWelcome.h"
#include "content/Content.h"
#include "content/InterfaceParts.h"
#include "content/MiniMenuBuilder.h"
#include "content/OpeningVideoBuilder.h"
#include "content/ProfileScreens.h"
#include "content/SceneWidgets.h"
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
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

constexpr const char* kWhaleModel = "Models/HumpbackWhale.glb";
constexpr const char* kFishModel = "Models/Fish.glb";
constexpr const char* kIslandModel = "Models/Island.glb";
constexpr const char* kLighthouseModel = "Models/Lighthouse.glb";
constexpr const char* kPalmModel = "Models/Palm.glb";
constexpr const char* kJettyModel = "Models/Jetty.glb";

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
    bool flatVideo = false;  // a flat film: on the flat display in Phone mode
};

// What every panel of the world has: a box the gaze ray and the pointer hit, standing `at` with
// its front to the camera side (+z), and a card on a world canvas with a picture face, a back
// face and a progress bar along its bottom edge.
struct PanelParts {
    SceneObject* panel;
    engine::BoxCollider* collider;
    SceneObject* canvas;
    SceneObject* card;  // turns and grows
    engine::InterfaceGroup* picture;
    engine::InterfaceGroup* back;
    SceneObject* bar;
    engine::Image* progress;
};

PanelParts PanelCard(Transform* parent, const std::string& name, const std::string& title, const std::string& backText,
                     const Color& color, const Vector3& at) {
    constexpr float kWidth = 0.04f, kHeight = 0.028f;
    PanelParts parts{};
    parts.panel = SceneObject::Create("Panel_" + name, parent);
    parts.panel->transform().SetLocalPosition(at);
    parts.collider = parts.panel->AddComponent<engine::BoxCollider>();
    parts.collider->size = {kWidth, kHeight, 0.004f};
    WorldBlock("Backing", &parts.panel->transform(), {0, -kHeight * 0.5f - 0.001f, -0.002f}, {kWidth + 0.004f, kHeight + 0.004f, 0.002f},
               Color(0.05f, 0.15f, 0.25f));

    // The card: a world canvas of 400 by 280 units, 0.1 mm each.
    parts.canvas = SceneObject::Create("Thumbnail", &parts.panel->transform());
    parts.canvas->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
    engine::InterfaceRect::Of(parts.canvas)->SetSizeDelta({400, 280});
    parts.canvas->transform().SetLocalScale(Vector3(0.0001f));
    parts.canvas->transform().SetLocalRotation(engine::Math::Euler(0, 180, 0));  // faces +z
    parts.card = SceneObject::Create("Card", &parts.canvas->transform());
    Fill(parts.card);
    parts.picture = Face(parts.card, "PictureFace", color, title, 1.f);
    parts.back = Face(parts.card, "VideoFace", Color(0.02f, 0.1f, 0.2f), backText, 0.f);
    parts.bar = SceneObject::Create("Progress", &parts.canvas->transform());
    Fill(parts.bar, {0, 0}, {1, 0.08f});
    parts.progress = parts.bar->AddComponent<engine::Image>();
    parts.progress->color = Color(0.4f, 1.f, 0.9f);
    parts.progress->type = engine::ImageType::Filled;
    parts.progress->fillMethod = engine::FillMethod::Horizontal;
    parts.progress->SetFillAmount(0);
    parts.progress->raycastTarget = false;
    return parts;
}

// The thumbnail collider covers the card, on the canvas that turns it.
engine::BoxCollider* CardCollider(const PanelParts& parts) {
    auto* collider = parts.canvas->AddComponent<engine::BoxCollider>();
    collider->size = {400, 280, 10};
    return collider;
}

// Completes `load` on the panel of `parts` with its sound, its analytics and its controller.
app::MenuButtonExperienceController* PanelController(const PanelParts& parts, app::ExperienceLoadButton* load,
                                                     engine::Button* uiButton) {
    load->button = uiButton;
    load->loadingImage = parts.progress;
    load->experienceAudioController = parts.panel->GetComponent<app::ExperienceAudioController>();
    return parts.panel->AddConfigured<app::MenuButtonExperienceController>([&](app::MenuButtonExperienceController& c) {
        c.experienceButton = load;
        c.buttonCollider = parts.collider;
        c.progressBar = parts.bar;
        c.visitedImageOverlay = parts.progress;
    });
}

engine::Button* PanelButton(const PanelParts& parts, const std::string& analyticsName) {
    parts.panel->AddComponent<engine::AudioSource>();
    parts.panel->AddComponent<app::ExperienceAudioController>();
    auto* uiButton = parts.panel->AddComponent<engine::Button>();
    parts.panel->AddConfigured<app::AnalyticsExperienceButton>(
        [&](app::AnalyticsExperienceButton& a) { a.experienceName = analyticsName; });
    return uiButton;
}

// A panel that opens its experience, with a thumbnail that turns over while it is looked at.
app::MenuButtonExperienceController* Panel(Transform* parent, const MenuPanel& entry, const Vector3& at) {
    const PanelParts parts = PanelCard(parent, entry.name, entry.title, std::string(entry.title) + "\npreview", entry.color, at);
    auto* thumbnail = parts.canvas->AddConfigured<app::ThumbnailDisplay>([&](app::ThumbnailDisplay& t) {
        t.thumbnailName = entry.name;
        t.thumbnailBase = parts.card;
        t.thumbnailCanvasGroup = parts.picture;
        t.videoCanvasGroup = parts.back;
    });
    thumbnail->interactionThumbnailCollider = CardCollider(parts);

    engine::Button* uiButton = PanelButton(parts, entry.title);
    app::ExperienceLoadButton* load = nullptr;
    if (entry.experience == app::Experience::VRVideoPlayer) {
        auto* details = parts.panel->AddConfigured<app::ThumbnailPOI_Details>([&](app::ThumbnailPOI_Details& d) {
            d.experienceTitle = entry.title;
            d.experienceLocation = entry.place;
        });
        load = parts.panel->AddConfigured<app::ExperienceLoadButton_Video>([&](app::ExperienceLoadButton_Video& v) {
            v.videoPath = entry.videoPath;
            v.stereoPacking = entry.packing;
            v.flatVideo = entry.flatVideo;
            v.thumbnailDetails = details;
        });
    } else {
        load = parts.panel->AddConfigured<app::ExperienceLoadButton_Interactive>(
            [&](app::ExperienceLoadButton_Interactive& i) { i.experience = entry.experience; });
    }
    load->thumbnailDisplay = thumbnail;
    return PanelController(parts, load, uiButton);
}

// A panel of the quiz selection: opens the quiz on `quiz`.
app::MenuButtonExperienceController* QuizPanel(Transform* parent, const std::shared_ptr<Vantorel::Quiz::QuizData>& quiz,
                                               Vantorel::Quiz::QuizAssigner* assigner, const Color& color, const Vector3& at,
                                               app::ThumbnailQuiz*& thumbnail) {
    const std::string& name = quiz->QuizName();
    const std::size_t asked = std::min<std::size_t>(quiz->questions.size(), Vantorel::Quiz::QuizAssigner::QuestionCount);
    const PanelParts parts =
        PanelCard(parent, "Quiz_" + name, name + " quiz", name + "\n" + std::to_string(asked) + " questions", color, at);
    thumbnail = parts.canvas->AddConfigured<app::ThumbnailQuiz>([&](app::ThumbnailQuiz& t) {
        t.thumbnailName = "Quiz_" + name;
        t.thumbnailBase = parts.card;
        t.thumbnailCanvasGroup = parts.picture;
        t.videoCanvasGroup = parts.back;
    });
    thumbnail->interactionThumbnailCollider = CardCollider(parts);
    engine::Button* uiButton = PanelButton(parts, "Quiz " + name);
    auto* load = parts.panel->AddConfigured<app::ExperienceLoadQuiz>([&](app::ExperienceLoadQuiz& q) {
        q.quizAssigner = assigner;
        q.quizToLoad = quiz;
    });
    return PanelController(parts, load, uiButton);
}

// A panel that switches the world between the cube menu and a selection: a dwell (or a tap)
// clicks its button, which the switcher listens to.
engine::Button* SwitchPanel(Transform* parent, const std::string& name, const std::string& title, const Color& color,
                            const Vector3& at) {
    const PanelParts parts = PanelCard(parent, name, title, title, color, at);
    auto* button = parts.panel->AddComponent<engine::Button>();
    parts.panel->AddConfigured<app::QuizButtonEventController>([&](app::QuizButtonEventController& q) {
        q.loadTime = 1.5f;
        q.loadingImage = parts.progress;
        q.button = button;
    });
    return button;
}

// The quiz welcome: a screen message in Phone mode, a panel before the selection in Goggles
// mode, each with a button that dismisses it.
void BuildQuizWelcome(SceneObject* switcherObject, Transform* menuT, Transform* selection, float top,
                      SceneObject* quizButtons) {
    SceneObject* phone = SceneObject::CreateInactive("QuizWelcomePhone", menuT);
    auto* canvas = phone->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 700;
    phone->AddComponent<engine::GraphicRaycaster>();
    engine::Image* card = MakePanel<platform::RoundedRect>(phone, "Message", {0, 0}, {560, 300});
    card->color = {0.04f, 0.16f, 0.26f, 0.95f};
    engine::Image* text = MakePanel(card->sceneObject(), "Text", {0, 50}, {520, 160});
    text->color = {0, 0, 0, 0};
    MakeLabel(text->sceneObject(),
              "Welcome to the quiz!\nPick a quiz, then tap the right answers fast:\nthe quicker you are, the more you score.", 22);
    engine::Button* phoneOk = AddButton(card->sceneObject(), "WelcomeOk", "Let's go", {0.5f, 0.f}, {0, 24}, {200, 56});

    SceneObject* vr = SceneObject::CreateInactive("QuizWelcomeGoggles", selection);
    vr->transform().SetLocalPosition({0, top + 0.05f, 0.01f});
    engine::Button* vrOk = SwitchPanel(&vr->transform(), "WelcomeOk",
                                       "Welcome to the quiz!\nLook here to begin",
                                       Color(0.25f, 0.45f, 0.6f), {0, 0, 0});
    vrOk->transform().SetLocalScale(Vector3(2.f));

    switcherObject->AddConfigured<app::QuizWelcome>([&](app::QuizWelcome& w) {
        w.phoneUI = phone;
        w.vrUI = vr;
        w.buttons = {phoneOk, vrOk};
        w.quizButtons = quizButtons;
    });
}

// The panels of the world: the cube menu (the experiences, and switches to the quiz selection
// and to the mini adventures), the quiz selection (one panel for each quiz of the catalog) and
// the mini adventures, with the switcher between them. Returns the three button groups.
std::vector<engine::Ref<app::ExperienceButtonManager>> BuildPanels(SceneObject* content, Transform* menuT, float top) {
    Transform* contentT = &content->transform();
    // Two rows behind the island: seen from the camera side the world's -x is on the right, so
    // the first panel of a row is on the left.
    auto slot = [top](int i) {
        const bool upper = i < 4;
        const int column = upper ? i : i - 4;
        const float x = upper ? 0.066f - 0.044f * column : 0.044f - 0.044f * column;
        return Vector3(x, top + (upper ? 0.125f : 0.09f), -0.05f);
    };
    // Card colours keep clear of the island's teal and the lighthouse's orange.
    using video::StereoPacking;
    const MenuPanel experiences[] = {
        {"Video360", "Reef in 360", app::Experience::VRVideoPlayer, "Sample_360.m3u8", StereoPacking::None,
         "Coral Sea\\nAustralia", Color(0.55f, 0.5f, 0.85f)},
        {"VideoFlat", "Kelp forest", app::Experience::VRVideoPlayer, "Sample_Flat.m3u8", StereoPacking::None,
         "Monterey Bay\\nCalifornia", Color(0.5f, 0.6f, 0.55f), true},
        {"Humpback", "Humpback whale", app::Experience::Anatomy_Humpback, "", StereoPacking::None, "",
         Color(0.45f, 0.5f, 0.75f)},
        {"Shark", "Shark", app::Experience::Anatomy_Shark, "", StereoPacking::None, "", Color(0.6f, 0.6f, 0.65f)},
        {"Habitat", "Habitat", app::Experience::Natural_Habitat, "", StereoPacking::None, "", Color(0.55f, 0.65f, 0.5f)},
    };
    const MenuPanel adventures[] = {
        {"Runner", "Hungry whale", app::Experience::Hungry_Hungry_Whale, "", StereoPacking::None, "",
         Color(0.85f, 0.7f, 0.35f)},
        {"PhotoOp", "Photo dive", app::Experience::PhotoOp, "", StereoPacking::None, "", Color(0.8f, 0.5f, 0.7f)},
    };
    const Color switchColour(0.35f, 0.3f, 0.6f), backColour(0.3f, 0.35f, 0.45f);

    SceneObject* panels = SceneObject::Create("Panels", contentT);
    SceneObject* cubeMenu = SceneObject::Create("CubeMenu", &panels->transform());
    auto* normal = cubeMenu->AddComponent<app::ExperienceButtonManager>();
    int i = 0;
    for (const MenuPanel& entry : experiences) {
        app::MenuButtonExperienceController* c = Panel(&cubeMenu->transform(), entry, slot(i++));
        normal->buttons.emplace_back(c);
        normal->thumbnailReferences.emplace_back(c->experienceButton->thumbnailDisplay);
    }
    engine::Button* toQuiz = SwitchPanel(&cubeMenu->transform(), "QuizSwitch", "Quizzes", switchColour, slot(i++));
    engine::Button* toAdventures =
        SwitchPanel(&cubeMenu->transform(), "MiniAdventureSwitch", "Mini adventures", switchColour, slot(i++));

    // The quiz selection: a quiz asset that does not load is not in the catalog, so not offered.
    auto* assigner = SceneObject::Create("QuizAssigner", menuT)->AddComponent<Vantorel::Quiz::QuizAssigner>();
    SceneObject* quizSelection = SceneObject::CreateInactive("QuizSelection", &panels->transform());
    SceneObject* quizButtons = SceneObject::Create("QuizButtons", &quizSelection->transform());
    auto* quizzes = quizSelection->AddComponent<app::ExperienceButtonManager>();
    const Color quizColours[] = {Color(0.45f, 0.55f, 0.8f), Color(0.6f, 0.5f, 0.8f), Color(0.5f, 0.7f, 0.6f),
                                 Color(0.75f, 0.6f, 0.45f)};
    i = 0;
    for (const auto& quiz : Vantorel::Quiz::QuizCatalog::Current().Quizzes()) {
        if (i == 6) break;  // the slots left beside the way back
        app::ThumbnailQuiz* thumbnail = nullptr;
        app::MenuButtonExperienceController* c =
            QuizPanel(&quizButtons->transform(), quiz, assigner, quizColours[i % 4], slot(i), thumbnail);
        quizzes->buttons.emplace_back(c);
        quizzes->thumbnailQuizReferences.emplace_back(thumbnail);
        ++i;
    }
    engine::Button* fromQuiz = SwitchPanel(&quizButtons->transform(), "QuizBack", "Back", backColour, slot(6));

    SceneObject* adventureSelection = SceneObject::CreateInactive("MiniAdventureSelection", &panels->transform());
    auto* miniAdventures = adventureSelection->AddComponent<app::ExperienceButtonManager>();
    i = 0;
    for (const MenuPanel& entry : adventures) {
        app::MenuButtonExperienceController* c = Panel(&adventureSelection->transform(), entry, slot(i++));
        miniAdventures->buttons.emplace_back(c);
        miniAdventures->miniAdventureThumbnailReferences.emplace_back(c->experienceButton->thumbnailDisplay);
    }
    engine::Button* fromAdventures =
        SwitchPanel(&adventureSelection->transform(), "MiniAdventureBack", "Back", backColour, slot(6));

    // In Phone mode the quiz selection also offers every leaderboard, at the top between the
    // profile button and the frame-rate monitor.
    SceneObject* leaderboards = SceneObject::CreateInactive("QuizLeaderboards", menuT);
    leaderboards->AddComponent<engine::Canvas>()->sortingOrder = 600;
    leaderboards->AddComponent<engine::GraphicRaycaster>();
    engine::Button* showBoards =
        AddButton(leaderboards, "LeaderboardsButton", "Leaderboards", {0.5f, 1.f}, {0.f, -12.f}, {190.f, 48.f});
    showBoards->sceneObject()->AddComponent<Vantorel::Quiz::Leaderboards::ShowAllLeaderboards>();

    SceneObject* switcherObject = SceneObject::Create("MenuSwitcher", &panels->transform());
    switcherObject->AddConfigured<app::ExperienceLoadQuizMenu>([&](app::ExperienceLoadQuizMenu& m) {
        m.quizSelectMenu = quizSelection;
        m.miniAdventureSelectMenu = adventureSelection;
        m.cubeMenu = cubeMenu;
        m.quizLeaderboardsUIButton = leaderboards;
        m.quizButtonEnable = toQuiz;
        m.menuButtonEnable = fromQuiz;
        m.miniMenuButtonEnable = toAdventures;
        m.miniMenuButtonDisable = fromAdventures;
        m.normalMenuButtonManager = normal;
        m.quizMenuButtonManager = quizzes;
        m.miniAdventureMenuButtonManager = miniAdventures;
    });
    BuildQuizWelcome(switcherObject, menuT, &quizSelection->transform(), top, quizButtons);
    return {normal, quizzes, miniAdventures};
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

    // The sun turns with the camera, so the side of the world the user looks at is lit.
    SceneObject* sunRig = SceneObject::Create("SunRig", menuT);
    auto* lightTracker = sunRig->AddConfigured<app::TrackTransform>(
        [](app::TrackTransform& t) { t.properties = app::TrackTransform::Rotation; });
    SceneObject* sun = SceneObject::Create("Sun", &sunRig->transform());
    sun->transform().SetLocalRotation(engine::Math::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();
    engine::RenderSettingsValues& settings = engine::RenderSettings::Current();
    settings.skyGradient = true;  // water overhead, darker below
    settings.ambientLight = {0.32f, 0.42f, 0.5f, 1.f};

    // The world stands on the cube's top face (6 cm cube): an island with light rippling over its
    // sand, a lighthouse whose turning beam shows which way is up, palms and a jetty, the
    // panels behind it and bubbles.
    SceneObject* world = SceneObject::Create("World", &arTargetSocket->transform());
    SceneObject* pivot = SceneObject::CreateInactive("WorldPivot", &world->transform());
    SceneObject* content = SceneObject::CreateInactive("WorldParent", &pivot->transform());
    Transform* contentT = &content->transform();
    const float top = ar::CubeGeometry{}.edge * 0.5f;
    // The island's pieces share one scale (the island model's 1.2 units are 12 cm), but for the
    // lighthouse: at that scale its lantern rises in front of the lower row of panels.
    const auto piece = [&](const char* model, const Vector3& at, float turn, float scale = 0.1f) {
        SceneObject* o = engine::Resources::LoadModel(model)->Instantiate(contentT);
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalRotation(engine::Math::Euler(0, turn, 0));
        o->transform().SetLocalScale(Vector3(scale));
        return o;
    };
    SceneObject* island = piece(kIslandModel, {0, top, 0}, 0);
    if (Transform* sand = island->transform().Find("Sand"))
        sand->sceneObject()->AddConfigured<app::ScrollTexture>([](app::ScrollTexture& s) { s.ScrollSpeed = {{0.04f, 0.015f}}; });
    const float water = top + 0.015f;  // the lagoon's surface
    SceneObject* tower = piece(kLighthouseModel, {-0.025f, water + 0.003f, 0.005f}, 0, 0.07f);
    if (Transform* lantern = tower->transform().Find("Lantern"))
        lantern->sceneObject()->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, 0.3f, 0}; });
    piece(kPalmModel, {0.02f, water + 0.008f, 0.015f}, 0);
    piece(kPalmModel, {0.028f, water + 0.006f, -0.012f}, 140);
    piece(kJettyModel, {-0.012f, water, 0.03f}, 0);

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
    ambience->SetClip(engine::Resources::LoadSound("AmbientOcean"));
    ambience->SetLoop(true);
    ambience->SetVolume(0.6f);
    ambience->playOnCreate = true;

    BuildMiniMenu(menuT);
    const std::vector<engine::Ref<app::ExperienceButtonManager>> groups = BuildPanels(content, menuT, top);
    // The profile side panel (edit profile, support, help, privacy, leaderboards, sign out), a
    // touch interface: shown in Phone mode only.
    SceneObject::Create("ProfilePanelSwapper", menuT)->AddComponent<app::ControlTypeUISwapper>()->phoneUI =
        BuildProfilePanel(menuT)->sceneObject();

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
        m.experienceButtonManagers = groups;
        m.lightCameraTracker = lightTracker;
        m.VRMenuScale = Vector3(1.5f);
        m.NormalMenuScale = Vector3(1.f);
    });
    opening->manager = controller;
    controller->returnButton = BuildReturnButton(menuT, controller);
}

}  // namespace

void RegisterMenuScene() { engine::SceneManager::RegisterScene(kMenuScene, BuildMenu); }

}  // namespace content
