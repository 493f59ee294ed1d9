/*
 * Builds the habitat experience as a tree of scene objects: a tilted sea floor sliding past, with
 * fish, a shark, a diver, drifting bags and gaze regions over it. Registration hands over two
 * builders, one for the bag template and one for the scene; the scene builder assembles the tree
 * with the helpers and passes the parts to the experience manager. One settings component is
 * shared by the first tiles and the treadmill that follows them. Order matters at the end: the
 * manager must exist before the exit buttons that call it, and the root is switched on last.
 */
#include "content/HabitatScene.h"

#include "app/art/RotateOverTime.h"
#include "app/experiences/BagSpawners.h"
#include "app/experiences/FogController.h"
#include "app/experiences/HabitatExperienceManager.h"
#include "app/experiences/HabitatGaze.h"
#include "app/experiences/RandomAudio.h"
#include "app/experiences/TileTreadmill.h"
#include "app/menu/ExperienceUIController.h"
#include "app/tween/InterfaceTweeners.h"
#include "app/tween/RenderTweeners.h"
#include "content/ARSceneParts.h"
#include "content/SceneWidgets.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/Text.h"

#include <cmath>
#include <string>

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

constexpr const char* kBagTemplate = "Habitat/PlasticBag";
// The diorama is built in units of 1.8 cm: a floor tile is 4 units (7.2 cm) square.
constexpr float kDioramaScale = 0.018f;
// The spacing of the first tiles and the start of the treadmill both come from this, so it must
// match the tile model's length at scale 1.
constexpr float kTileSize = 4.f;

SceneObject* Model(const char* file, Transform* parent, const Vector3& position, float scale, float yaw = 0) {
    SceneObject* o = engine::Resources::LoadModel(file)->Instantiate(parent);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles({0, yaw, 0});
    o->transform().SetLocalScale(Vector3(scale));
    return o;
}

// A plastic bag to look at: two seconds of gaze (or a tap while looked at) takes it away.
SceneObject* BuildBag() {
    SceneObject* bag = SceneObject::Create("PlasticBag");
    // The bag is created without a parent, so it brings the diorama's scale itself; the sizes
    // below are in diorama units, and the collider's 0.8 comes to 1.44 cm.
    bag->transform().SetLocalScale(Vector3(kDioramaScale));
    // The drop of 0.18 is multiplied by the model's scale of 4, giving -0.72; a resized bag needs
    // both fours changed.
    Model("Models/PlasticBag.glb", &bag->transform(), {0, -0.18f * 4.f, 0}, 4.f);
    bag->AddComponent<engine::SphereCollider>()->radius = 0.8f;
    engine::Image* ring = DwellRing(&bag->transform(), 0.03f);
    bag->AddConfigured<app::PlasticBagGaze>([&](app::PlasticBagGaze& g) { g.loadingImage = ring; });
    return bag;
}

// The treadmill's tiles: plain sand, a kelp bed, rocks and a coral ridge of three joined tiles.
void BuildTreadmill(Transform* diorama, app::HabitatManager* settings) {
    SceneObject* floor = SceneObject::Create("Treadmill", diorama);
    // The foremost of the first tiles has its centre at x = 6; 2.5 * 4 = 10 is one tile further
    // on, so the two floors meet without a gap or an overlap.
    floor->transform().SetLocalPosition({kTileSize * 2.5f, 0, 0});
    floor->transform().SetLocalEulerAngles({0, 90.f, 0});  // tiles slide along -x, across the view
    SceneObject* tiles = SceneObject::Create("Tiles", &floor->transform());
    for (int i = 0; i < 7; ++i) {
        SceneObject* tile = Model("Models/SeaFloorTile.glb", &tiles->transform(), {0, 0, 0}, 1.f);
        tile->SetName("Tile" + std::to_string(i));
        if (i == 1) {
            for (int k = 0; k < 3; ++k) Model("Models/Kelp.glb", &tile->transform(), {-1.f + k, 0, 0.8f * (k - 1)}, 3.f, 40.f * k);
        } else if (i == 2) {
            Model("Models/Rock.glb", &tile->transform(), {0.8f, 0, -0.5f}, 2.5f);
            Model("Models/Rock.glb", &tile->transform(), {-1.f, 0, 0.9f}, 1.6f, 70.f);
        } else if (i >= 4) {
            // Over tiles 4, 5 and 6 the coral shifts from x = -0.4 through 0 to 0.4 and turns 50
            // degrees more each time, so the ridge runs at a slant.
            Model("Models/Coral.glb", &tile->transform(), {0.4f * (i - 5), 0, 0.3f}, 3.f, 50.f * i);
        }
        // The run given here must cover the same tiles that get coral above.
        JoinRun(tile, i, 4, 6);
        tile->SetActive(false);
    }
    AddTreadmill(floor, tiles, settings);
}

// A region of the ocean that glows, and names itself, while looked at.
app::OceanGazeButton* OceanRegion(Transform* diorama, const std::string& name, const Vector3& at, const Vector3& size) {
    SceneObject* region = SceneObject::Create("Ocean_" + name, diorama);
    region->transform().SetLocalPosition(at);
    // Collider and glow share their centre and size, so the part that answers the gaze is the part
    // that lights up.
    region->AddComponent<engine::BoxCollider>()->size = size;
    SceneObject* glow = ColouredShape(engine::PrimitiveType::Cube, "Highlight", &region->transform(), {0, 0, 0}, size,
                                      Color(0.4f, 0.9f, 1.f, 0.18f), "Unlit/Color");
    // The glow has an alpha of 0.18, so it goes in the transparent queue to blend over what is
    // behind it.
    glow->GetComponent<engine::MeshRenderer>()->sharedMaterial()->SetRenderQueue(engine::RenderQueue::kTransparent);
    auto* highlight = glow->AddConfigured<app::OceanShaderTween>([&](app::OceanShaderTween& t) {
        t.render = glow->GetComponent<engine::MeshRenderer>();
        t.from = 0;
        t.to = 1;
        t.duration = 0.6f;
    });
    SceneObject* label = FacingCanvas("Label", &region->transform(), {0, size.y * 0.5f + 1.f, 0}, {400, 80}, 0.0002f);
    auto* group = label->AddComponent<engine::InterfaceGroup>();
    group->SetAlpha(0);
    AddLabel(label, "Caption", name, 40);
    auto* fade = label->AddConfigured<app::CanvasGroupColourTween>([&](app::CanvasGroupColourTween& t) {
        t.canvasGroup = group;
        t.from = 0;
        t.to = 1;
        t.duration = 0.4f;
    });
    return region->AddConfigured<app::OceanGazeButton>([&](app::OceanGazeButton& o) {
        o.tweener = highlight;
        o.oceanLabelTween = fade;
    });
}

void BuildHabitat(engine::Scene&) {
    const ARSceneFrame frame = BuildARSceneFrame("Habitat", Color(0.75f, 0.9f, 1.f));
    Transform* rootT = &frame.root->transform();

    // The diorama stands over the cube, its floor sliding past from right to left and tipped
    // towards the camera, which looks at the cube from the side.
    SceneObject* habitat = SceneObject::Create("Diorama", &frame.arTargetSocket->transform());
    SceneObject* diorama = SceneObject::Create("Scenery", &habitat->transform());
    // The diorama's own scale does not shrink its position, so this lowers it by 4 cm, not by a
    // fraction of a 1.8 cm unit.
    diorama->transform().SetLocalPosition({0, -0.04f, 0});
    diorama->transform().SetLocalEulerAngles({35.f, 0, 0});
    diorama->transform().SetLocalScale(Vector3(kDioramaScale));
    Transform* dioramaT = &diorama->transform();
    auto* settings = diorama->AddComponent<app::HabitatManager>();

    SceneObject* initial = SceneObject::Create("InitialTiles", dioramaT);
    initial->transform().SetLocalEulerAngles({0, 90.f, 0});
    // The quarter turn lays local z along the diorama's x: the centres are at x = 6, 2, -2, -6 and
    // -10, and the floor reaches from 8 to -12.
    for (int i = 0; i < 5; ++i) Model("Models/SeaFloorTile.glb", &initial->transform(), {0, 0, kTileSize * (1.5f - i)}, 1.f);
    initial->AddConfigured<app::MoveDirectionTile>([&](app::MoveDirectionTile& m) { m.manager = settings; });
    BuildTreadmill(dioramaT, settings);

    // Life over the floor: a circling school of fish, a shark on its beat past the diver.
    SceneObject* school = SceneObject::Create("FishSchool", dioramaT);
    school->transform().SetLocalPosition({0, 5.f, -2.f});
    school->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, -0.4f, 0}; });
    for (int i = 0; i < 10; ++i) {
        // 0.628 is about a tenth of a full turn in radians, so ten fish close the circle. Turning
        // each by minus its angle keeps the same side towards the centre: fish 5 sits near x = -3,
        // turned by about -180 degrees.
        const float angle = 0.628f * static_cast<float>(i);
        Model("Models/Fish.glb", &school->transform(), {3.f * std::cos(angle), 0.3f * (i % 3), 3.f * std::sin(angle)}, 4.f,
              -angle * engine::Math::kRad2Deg);
    }
    SceneObject* beat = SceneObject::Create("SharkBeat", dioramaT);
    beat->transform().SetLocalPosition({0, 3.f, -1.f});
    beat->AddConfigured<app::RotateOverTime>([](app::RotateOverTime& r) { r.axisSpeeds = {0, 0.15f, 0}; });
    // The beat turns about z = -1 with a radius of 6, so it reaches z = 5 at height 3, exactly
    // where the diver is placed. Moving either one alone would stop the shark's trigger sphere
    // from sweeping through the diver's collider.
    SceneObject* shark = Model("Models/Shark.glb", &beat->transform(), {6.f, 0, 0}, 3.f);
    shark->AddComponent<engine::SphereCollider>()->isTrigger = true;
    shark->AddComponent<engine::Rigidbody>();
    auto* sharkVoice = shark->AddComponent<engine::AudioSource>();
    shark->AddConfigured<app::SharkAudio>([&](app::SharkAudio& a) {
        a.availableSounds = {engine::Resources::LoadSound("SharkCue"), engine::Resources::LoadSound("SharkCue2")};
        a.requiredAudioSource = sharkVoice;
    });
    SceneObject* diver = Model("Models/Diver.glb", dioramaT, {0, 3.f, 5.f}, 2.f, 180.f);
    diver->AddComponent<engine::SphereCollider>()->radius = 1.f;
    auto* diverVoice = diver->AddComponent<engine::AudioSource>();
    diver->AddConfigured<app::DiverAudio>([&](app::DiverAudio& a) {
        a.availableSounds = {engine::Resources::LoadSound("DiverCue"), engine::Resources::LoadSound("DiverBreath")};
        a.requiredAudioSource = diverVoice;
    });

    // Bags drift in over the floor; one is there from the start.
    SceneObject* spawner = SceneObject::Create("BagSpawner", dioramaT);
    spawner->transform().SetLocalPosition({4.f, 4.f, 0});
    // The spawner has a settings component of its own, so its 90 leaves the one shared by the
    // floor's tiles untouched.
    spawner->AddConfigured<app::HabitatManager>([](app::HabitatManager& m) { m.tileDestroyTime = 90; });
    spawner->AddConfigured<app::SpawnObject>([](app::SpawnObject& s) {
        s.size = Vector3(8.f, 3.f, 6.f) * kDioramaScale;  // the box is in world units
        s.bagTemplates = {kBagTemplate};
        s.driftSpeed = 0.08f;
    });
    SceneObject* firstBag = SceneObject::Create("BagPlaceholder", &spawner->transform());
    firstBag->transform().SetLocalPosition({-6.f, 1.f, 2.f});
    firstBag->AddConfigured<app::CreateRandom>([](app::CreateRandom& c) { c.liGoSpawn = {kBagTemplate}; });

    auto* oceans = diorama->AddComponent<app::OceanManagers>();
    oceans->oceans = {OceanRegion(dioramaT, "Open ocean", {0, 9.f, -6.f}, {20.f, 6.f, 2.f}),
                      OceanRegion(dioramaT, "Sea floor", {0, 0.3f, -2.f}, {20.f, 0.6f, 8.f})};
    habitat->AddConfigured<app::FogController>([&](app::FogController& f) {
        f.target = diorama;
        f.minDistance = 0.3f;  // the diorama is seen from half a metre
        f.maxDistance = 1.2f;
        f.minDensity = 0.3f;
        f.maxDensity = 1.4f;
    });
    engine::RenderSettings::Current().fogColor = Color(0.05f, 0.3f, 0.45f, 1.f);

    // Music and narration sit on different objects, each with its own source. Neither is started
    // here; both are handed to the manager below.
    auto* music = frame.root->AddComponent<engine::AudioSource>();
    music->SetClip(engine::Resources::LoadSound("MusicLoop"));
    music->SetLoop(true);
    music->SetVolume(0.5f);
    auto* narration = SceneObject::Create("Narration", rootT)->AddComponent<engine::AudioSource>();
    narration->SetClip(engine::Resources::LoadSound("HabitatNarration"));

    auto* manager = frame.root->AddComponent<app::HabitatExperienceManager>();
    // The exit callback outlives this function, so it holds references by value and tests each
    // before use. It closes the region tweens first, then leaves for the menu.
    engine::Ref<app::HabitatExperienceManager> managerRef(manager);
    engine::Ref<app::OceanManagers> oceansRef(oceans);
    const ExitButtonSet exits = ExitButtons(rootT, &habitat->transform(), {0.12f, -0.08f, 0.06f}, [managerRef, oceansRef] {
        if (oceansRef) oceansRef->CloseOceanTweens();
        if (managerRef) managerRef->ReturnToMenu();
    });
    AddExitDwell<app::HabitatGazeButton>(exits)->habitatExperience = manager;

    manager->experience = app::Experience::Natural_Habitat;
    manager->sceneName = kHabitatScene;
    manager->cameraSocket = frame.cameraSocket;
    manager->habitat = habitat;
    manager->initialTiles = initial;
    manager->uiController = exits.controller;
    manager->backgroundMusic = music;
    manager->habitatVO = narration;
    manager->arTargetSocket = frame.arTargetSocket;
    // By now the manager's fields are filled in, so nothing under the root starts with them half
    // set.
    frame.root->SetActive(true);
}

}  // namespace

void JoinRun(SceneObject* tile, int index, int runFirst, int runLast) {
    // Both ends of the run are inclusive. For the run 4 to 6, tile 4 has only a next, 5 has both
    // and 6 has only a previous; tile 3, outside it, gets neither flag.
    tile->AddConfigured<app::TileScript>([&](app::TileScript& t) {
        t.hasNext = index >= runFirst && index < runLast;
        t.hasPrevious = index > runFirst && index <= runLast;
    });
}

app::TileGeneration* AddTreadmill(SceneObject* floor, SceneObject* tiles, app::HabitatManager* settings) {
    // Despite its name this object gets no mesh here; it carries a scale, which the tile generator
    // receives through `renderCube`.
    SceneObject* cube = SceneObject::Create("RenderCube", &floor->transform());
    cube->transform().SetLocalScale({app::TileGeneration::kReferenceScale, 1.f, 1.f});
    return floor->AddConfigured<app::TileGeneration>([&](app::TileGeneration& t) {
        t.manager = settings;
        t.tileList = tiles;
        t.renderCube = cube;
    });
}

void RegisterHabitatScene() {
    engine::Resources::RegisterTemplate(kBagTemplate, BuildBag);
    engine::SceneManager::RegisterScene(kHabitatScene, BuildHabitat);
}

}  // namespace content
