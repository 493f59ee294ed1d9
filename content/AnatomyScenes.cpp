#include "content/AnatomyScenes.h"

#include "VantorelUI/AnimatorEvents.h"
#include "app/experiences/AnatomyButtons.h"
#include "app/experiences/AnatomyManager.h"
#include "app/experiences/LineTracker.h"
#include "app/menu/ExperienceUIController.h"
#include "content/ARSceneParts.h"
#include "content/InterfaceParts.h"
#include "content/SceneWidgets.h"
#include "platform/ar.h"
#include "platform/engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorControllerBuilder.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// A hotspot on a part of the model: the part's node, the animation state (and spoken line) it
// plays, and where on the part the target sits, in the part's own units.
struct Hotspot {
    const char* part;  // the node's path below the model's root
    const char* line;  // "Sounds/Hotspots/<line>.wav" and the animation state's name
    Vector3 offset;
};

// The part a label line points at, its caption, and the video its extra button opens.
struct LabelLine {
    const char* part;
    const char* caption;
    const char* videoPath;  // a stream base name of the content server
};

struct AnatomyScene {
    const char* sceneName;
    app::Experience experience;
    const char* model;
    float modelScale;  // model units to metres
    const char* viewedPart;  // the part set on the line from the camera to the cube's centre
    std::vector<Hotspot> hotspots;
    LabelLine label;
};

const AnatomyScene kHumpback{
    kHumpbackScene, app::Experience::Anatomy_Humpback, "Models/HumpbackWhale.glb", 0.15f, "Body/Eye_R",
    {{"Body/Eye_R", "Whale_Eye", {0.03f, 0, 0}},
     {"Body/Blowhole", "Whale_Blowhole", {0, 0.03f, 0}},
     {"Body/PectoralFin_R", "Whale_PectoralFin", {0.25f, -0.05f, 0}},
     {"Body/DorsalFin", "Whale_DorsalFin", {0, 0.08f, 0}},
     {"Body/Tail/TailFluke", "Whale_TailFluke", {0.2f, 0, 0.05f}},
     {"Body/Mouth", "Whale_Mouth", {0.12f, -0.08f, -0.62f}}},
    {"Body/Blowhole", "Blowholes", "Sample"}};

const AnatomyScene kShark{
    kSharkScene, app::Experience::Anatomy_Shark, "Models/Shark.glb", 0.15f, "Body/Eye_R",
    {{"Body/Eye_R", "Shark_Eye", {0.02f, 0, 0}},
     {"Body/Gills_R", "Shark_Gills", {0.02f, 0, -0.48f}},
     {"Body/PectoralFin_R", "Shark_PectoralFin", {0.2f, -0.04f, 0}},
     {"Body/DorsalFin", "Shark_DorsalFin", {0, 0.12f, 0}},
     {"Body/Tail/TailFin", "Shark_TailFin", {0, 0.1f, 0.1f}},
     {"Body/Mouth", "Shark_Mouth", {0.05f, -0.08f, -0.74f}}},
    {"Body/DorsalFin", "Dorsal fin", "Sample"}};

constexpr float kHotspotLength = 1.6f;  // seconds of a hotspot's animation
constexpr float kHotspotDiameter = 0.014f;

// Each hotspot's state swells its part and says its line; the last frame's event ends it. The
// model's own swim runs on the model's animator and turns the parts, so these only scale them.
std::shared_ptr<const engine::AnimatorController> HotspotAnimations(const AnatomyScene& scene) {
    engine::AnimatorControllerBuilder builder;
    builder.State("Idle", 1.f, true);
    const std::string model = engine::Resources::LoadModel(scene.model)->name();
    for (const Hotspot& h : scene.hotspots) {
        builder.State(h.line, kHotspotLength)
            .Track(model + "/" + h.part, "Transform", "localScale",
                   {{0, 1, 1, 1}, {0.4f, 1.35f, 1.35f, 1.35f}, {0.8f, 1, 1, 1}, {1.2f, 1.2f, 1.2f, 1.2f}, {kHotspotLength, 1, 1, 1}})
            .Event({0, "SayLine", 0, 0, h.line})
            .Event(kHotspotLength, "EndAnimation");
        builder.Transition(h.line, "Idle").ExitTime(1.f);
    }
    return builder.Build(scene.sceneName);
}

void BuildHotspot(const Hotspot& h, Transform& part, engine::Animator& animator, Vantorel::UI::AnimatorEvents& events,
                  app::AnatomyManager& manager) {
    SceneObject* target = ColouredShape(engine::PrimitiveType::Sphere, std::string("Hotspot_") + h.line, &part, h.offset,
                                        Vector3(kHotspotDiameter) / part.lossyScale(), Color(1.f, 0.85f, 0.3f), "Unlit/Color");
    target->AddComponent<engine::SphereCollider>();
    engine::Image* ring = DwellRing(&target->transform(), kHotspotDiameter * 2.2f);
    target->AddConfigured<app::AnatomyButton>([&](app::AnatomyButton& b) {
        b.loadTime = 1.5f;
        b.loadingImage = ring;
        b.animator = &animator;
        b.animationToPlay = h.line;
        b.animationEvent = &events;
        b.anatomyManager = &manager;
    });
}

// A caption over `part`, tied to it by a line; looked at, its bar fills and a video button shows.
void BuildLabelLine(const AnatomyScene& scene, Transform& part, Transform& content, app::Experience experience) {
    const Vector3 at = content.InverseTransformPoint(part.position()) + Vector3(0, 0.07f, 0.02f);
    SceneObject* label = FacingCanvas(std::string("Label_") + scene.label.caption, &content, at, {400, 160}, 0.0002f);
    label->AddComponent<engine::BoxCollider>()->size = {400, 80, 10};
    SceneObject* caption = SceneObject::Create("Caption", &label->transform());
    PlaceRect(caption, {0.5f, 1.f}, {0, 0}, {400, 60});
    AddLabel(caption, "CaptionText", scene.label.caption, 40);
    SceneObject* bar = SceneObject::CreateInactive("Line", &label->transform());
    PlaceRect(bar, {0.5f, 1.f}, {0, -64}, {400, 10});
    auto* line = bar->AddComponent<engine::Image>();
    line->color = Color(0.4f, 1.f, 0.9f, 1.f);
    line->type = engine::ImageType::Filled;
    line->fillMethod = engine::FillMethod::Horizontal;
    line->SetFillAmount(0);
    line->raycastTarget = false;

    // The extra button: the part's video, opened once per look.
    SceneObject* watch = SceneObject::CreateInactive("WatchVideo", &label->transform());
    PlaceRect(watch, {0.5f, 0.f}, {0, 0}, {300, 70});
    auto* face = watch->AddComponent<engine::Image>();
    face->color = Color(0.08f, 0.3f, 0.45f, 0.9f);
    AddLabel(watch, "WatchLabel", "Watch the video", 30);
    watch->AddComponent<engine::BoxCollider>()->size = {300, 70, 10};
    SceneObject* progress = SceneObject::Create("Progress", &watch->transform());
    PlaceRect(progress, {0.5f, 0.f}, {0, 0}, {300, 8});
    auto* fill = progress->AddComponent<engine::Image>();
    fill->color = Color(0.4f, 1.f, 0.9f, 1.f);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    fill->raycastTarget = false;
    watch->AddConfigured<app::AnatomyVideoButton>([&](app::AnatomyVideoButton& v) {
        v.loadTime = 1.5f;
        v.loadingImage = fill;
        v.videoPath = scene.label.videoPath;
        v.experienceType = experience;
    });

    label->AddConfigured<app::AnatomyInitialiser>([&](app::AnatomyInitialiser& i) {
        i.lineImage = line;
        i.gazeButton = watch;
    });
    SceneObject::Create("LabelTie", &content)->AddConfigured<app::LineTracker>([&](app::LineTracker& l) {
        l.pointOfInterest = part.sceneObject();
        l.displayLabel = label;
        l.lineWidth = 0.0015f;
    });
}

void BuildAnatomy(const AnatomyScene& scene) {
    const ARSceneFrame frame = BuildARSceneFrame(scene.sceneName, Color::White());

    // The model stands over the cube: the anatomy root goes onto the tracked cube, the pivot
    // under it grows and shrinks, the model inside turns its side to the camera.
    SceneObject* anatomy = SceneObject::Create("Anatomy", &frame.arTargetSocket->transform());
    SceneObject* pivot = SceneObject::CreateInactive("WorldPivot", &anatomy->transform());
    SceneObject* content = SceneObject::Create("Content", &pivot->transform());
    SceneObject* holder = SceneObject::Create("ModelHolder", &content->transform());
    holder->transform().SetLocalEulerAngles({0, -90.f, 0});
    holder->transform().SetLocalScale(Vector3(scene.modelScale));
    SceneObject* model = engine::Resources::LoadModel(scene.model)->Instantiate(&holder->transform());

    auto* events = holder->AddComponent<Vantorel::UI::AnimatorEvents>();
    auto* animator = holder->AddComponent<engine::Animator>();
    animator->SetController(HotspotAnimations(scene));
    auto* voice = holder->AddComponent<engine::AudioSource>();
    auto lines = std::make_shared<std::map<std::string, std::shared_ptr<engine::AudioClip>>>();
    for (const Hotspot& h : scene.hotspots)
        (*lines)[h.line] = engine::Resources::LoadSound(std::string("Hotspots/") + h.line);
    engine::Ref<engine::AudioSource> voiceRef(voice);
    animator->BindEvent("SayLine", [voiceRef, lines](const engine::AnimationEvent& e) {
        auto clip = lines->find(e.stringParameter);
        if (!voiceRef || clip == lines->end()) return;
        voiceRef->SetClip(clip->second);
        voiceRef->Play();
    });

    auto* manager = frame.root->AddComponent<app::AnatomyManager>();
    for (const Hotspot& h : scene.hotspots)
        if (Transform* part = model->transform().Find(h.part)) BuildHotspot(h, *part, *animator, *events, *manager);
        else engine::Log::Error("{}: the model has no part named {}", scene.sceneName, h.part);
    if (Transform* part = model->transform().Find(scene.label.part))
        BuildLabelLine(scene, *part, content->transform(), scene.experience);

    // The viewed part sits on the line from the camera to the cube's centre, just before it, so
    // looking at the cube looks at that part's hotspot.
    if (Transform* viewed = model->transform().Find(scene.viewedPart)) {
        const Vector3 inContent = content->transform().InverseTransformPoint(viewed->position());
        holder->transform().SetLocalPosition(Vector3(0, 0, 0.02f) - inContent);
    }

    engine::Ref<app::AnatomyManager> managerRef(manager);
    const ExitButtonSet exits = ExitButtons(&frame.root->transform(), &content->transform(), {0, -0.09f, 0.03f}, [managerRef] {
        if (managerRef) managerRef->ReturnToMenu();
    });
    AddExitDwell<app::AnatomyExitButton>(exits)->anatomyExperience = manager;

    pivot->transform().SetLocalScale(Vector3(app::AnatomyManager::kHiddenScale));
    manager->experience = scene.experience;
    manager->sceneName = scene.sceneName;
    manager->cameraSocket = frame.cameraSocket;
    manager->anatomy = anatomy;
    manager->uiController = exits.controller;
    manager->arTargetSocket = frame.arTargetSocket;
    manager->worldPivotTransform = pivot;
    frame.root->SetActive(true);
}

}  // namespace

void RegisterAnatomyScenes() {
    engine::SceneManager::RegisterScene(kHumpbackScene, [](engine::Scene&) { BuildAnatomy(kHumpback); });
    engine::SceneManager::RegisterScene(kSharkScene, [](engine::Scene&) { BuildAnatomy(kShark); });
}

}  // namespace content
