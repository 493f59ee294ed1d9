/*
 * Fills the current engine with a scene ready to be filmed: fog, sky and ambient colours, a sun,
 * and models hung under parent objects. Movement is left to components: RotateOverTime turns a
 * parent and carries its children round, Sway rocks kelp and light shafts, and ScrollTexture
 * drifts the caustics. In the reef, one Scatter supplies the numbers in sequence, so an extra draw
 * early on shifts everything placed after it. Both builders write the current render settings, so
 * a second scene in the same engine would replace the first one's water.
 */
#include "tools/scene-video/SampleScenes.h"

#include "app/art/RotateOverTime.h"
#include "app/art/ScrollTexture.h"
#include "content/GeneratedTextures.h"
#include "platform/engine/model/Model.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Shader.h"

#include <cmath>
#include <cstdint>

namespace scene_video {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// Placements that are the same in every render.
class Scatter {
public:
    // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
    // fraction from 0 to just under 1. With low = 2 and high = 4, a fraction of 0.25 gives 2.5.
    float Next(float low, float high) {
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t state_ = 2024;
};

// RotateOverTime's speed for one turn in `seconds`.
float DegreesPerStep(float seconds) { return 360.f / seconds * engine::Time::fixedDeltaTime(); }

SceneObject* Place(const char* model, Transform* parent, const Vector3& position, float yaw, float scale) {
    SceneObject* o = engine::Resources::LoadModel(model)->Instantiate(parent);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalRotation(engine::Math::Euler(0, yaw, 0));
    o->transform().SetLocalScale(Vector3(scale));
    return o;
}

// Each call creates its own material, so a later change through sharedMaterial(), as for the
// caustics, is meant for this object alone. A negative `queue` leaves the material's render queue
// as it was created.
SceneObject* Tinted(engine::PrimitiveType shape, const char* name, Transform* parent, const Color& color,
                    const char* shader, int queue) {
    SceneObject* o = engine::PrimitiveMesh::CreateObject(shape, name, parent);
    auto material = engine::Material::Create(shader, name);
    material->SetColor(color);
    if (queue >= 0) material->SetRenderQueue(queue);
    o->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return o;
}

// The caustic net as light alone: white where the net is bright, clear elsewhere.
std::shared_ptr<engine::Texture2D> CausticLight() {
    auto texture = content::CausticsTexture();
    auto& pixels = texture->MutablePixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Alpha has to be taken from the blue byte before the next line overwrites it: blue 200
        // gives alpha 60, and the strongest possible is 76.
        pixels[i + 3] = static_cast<std::uint8_t>(pixels[i + 2] * 0.3f);
        pixels[i] = 200, pixels[i + 1] = 240, pixels[i + 2] = 255;
    }
    texture->MarkChanged();
    return texture;
}

void Underwater(const Color& deep, const Color& shallow, float fogDensity) {
    auto& r = engine::RenderSettings::Current();
    r.fog = true;
    // The fog and the sky's horizon share one colour, so distant objects fade into the background
    // instead of standing out against it.
    r.fogColor = deep;
    r.fogMode = engine::FogMode::ExponentialSquared;
    r.fogDensity = fogDensity;
    r.ambientLight = Color(0.22f, 0.34f, 0.42f, 1);
    r.skyGradient = true;
    r.skyZenith = shallow;
    r.skyHorizon = deep;
    r.skyGround = Color(deep.r * 0.4f, deep.g * 0.4f, deep.b * 0.4f, 1);
}

void Sunlight(const Vector3& euler, float intensity) {
    SceneObject* sun = SceneObject::Create("Sunlight");
    sun->transform().SetRotation(engine::Math::Euler(euler.x, euler.y, euler.z));
    sun->AddConfigured<engine::Light>([&](engine::Light& l) {
        l.type = engine::LightType::Directional;
        l.color = Color(0.75f, 0.92f, 1.f, 1);
        l.intensity = intensity;
    });
}

}  // namespace

// Remembers the pose the object has when its first frame comes, so a rotation set after the
// component is added still counts.
void Sway::OnFirstFrame() { rest_ = transform().localRotation(); }

void Sway::OnFrame() {
    time_ += engine::Time::deltaTime();
    // The angle comes from the total time and is applied to rest_, so no rotation error builds up
    // over the frames. With period 6 and phase 0, 1.5 seconds give sin(90 degrees) = 1, the full
    // amplitude. The lower limit on the period avoids a division by zero.
    const float s = std::sin(2.f * engine::Math::kPi * (time_ / std::max(period, 0.01f) + phase));
    transform().SetLocalRotation(rest_ * engine::Math::Euler(amplitude.x * s, amplitude.y * s, amplitude.z * s));
}

void BuildReef(float lapSeconds) {
    Underwater(Color(0.02f, 0.2f, 0.32f, 1), Color(0.2f, 0.6f, 0.72f, 1), 0.045f);
    Sunlight({65, 20, 0}, 0.75f);
    SceneObject* reef = SceneObject::Create("Reef");
    Transform* reefT = &reef->transform();
    Scatter scatter;

    // The sea floor: tiles 4 units across, rocks, kelp and coral around the eye.
    for (int i = -5; i <= 5; ++i)
        for (int j = -5; j <= 5; ++j)
            Place("Models/SeaFloorTile.glb", reefT, {4.f * i, 0, 4.f * j}, 90.f * ((i + j) & 3), 1.f);
    SceneObject* caustics = Tinted(engine::PrimitiveType::Plane, "Caustics", reefT, Color::White(), "Unlit/Textured",
                                   engine::RenderQueue::kTransparent);
    // Slightly above the tiles at height 0, so the two surfaces don't compete for the same depth.
    caustics->transform().SetLocalPosition({0, 0.08f, 0});
    caustics->transform().SetLocalScale({4, 1, 4});
    auto* causticsRenderer = caustics->GetComponent<engine::MeshRenderer>();
    causticsRenderer->sharedMaterial()->SetMainTexture(CausticLight());
    causticsRenderer->sharedMaterial()->SetMainTextureScale({8, 8});
    caustics->AddConfigured<app::ScrollTexture>([](app::ScrollTexture& s) { s.ScrollSpeed = {{0.02f, 0.012f}}; });

    for (int i = 0; i < 14; ++i) {
        // One turn is 6.2832 radians; the lower limit on the distance keeps the rocks' origins at
        // least 3.5 units from the eye's axis.
        const float angle = scatter.Next(0, 6.2832f), distance = scatter.Next(3.5f, 14.f);
        Place("Models/Rock.glb", reefT, {distance * std::sin(angle), 0, distance * std::cos(angle)},
              scatter.Next(0, 360), scatter.Next(1.5f, 3.5f));
    }
    for (int i = 0; i < 22; ++i) {
        const float angle = scatter.Next(0, 6.2832f), distance = scatter.Next(2.5f, 11.f);
        Place("Models/Coral.glb", reefT, {distance * std::sin(angle), 0, distance * std::cos(angle)},
              scatter.Next(0, 360), scatter.Next(1.5f, 3.f));
    }
    for (int i = 0; i < 30; ++i) {
        const float angle = scatter.Next(0, 6.2832f), distance = scatter.Next(3.f, 13.f);
        SceneObject* kelp = Place("Models/Kelp.glb", reefT, {distance * std::sin(angle), 0, distance * std::cos(angle)},
                                  scatter.Next(0, 360), scatter.Next(2.5f, 4.5f));
        // Each plant draws its own amplitude, period and phase, so the kelp doesn't move in step;
        // the swing is applied on top of the yaw that Place has set.
        kelp->AddConfigured<Sway>([&](Sway& s) {
            s.amplitude = {scatter.Next(3, 7), 0, scatter.Next(4, 9)};
            s.period = scatter.Next(4.f, 7.f);
            s.phase = scatter.Next(0, 1);
        });
    }

    // Light shafts from the surface, slanting with the sun and swaying slowly.
    for (int i = 0; i < 9; ++i) {
        const float angle = scatter.Next(0, 6.2832f), distance = scatter.Next(3.f, 10.f);
        SceneObject* pivot = SceneObject::Create("LightShaft", reefT);
        pivot->transform().SetLocalPosition({distance * std::sin(angle), 14.f, distance * std::cos(angle)});
        pivot->transform().SetLocalRotation(engine::Math::Euler(12, 20, 0));
        pivot->AddConfigured<Sway>([&](Sway& s) {
            s.amplitude = {3, 0, 3};
            s.period = scatter.Next(7.f, 11.f);
            s.phase = scatter.Next(0, 1);
        });
        SceneObject* shaft = Tinted(engine::PrimitiveType::Cube, "Shaft", &pivot->transform(),
                                    Color(0.75f, 0.95f, 1.f, 0.07f), "Unlit/Color", engine::RenderQueue::kTransparent);
        // Lowering the 18-unit cube by half its length puts its top at the pivot, so the shaft
        // swings from height 14 and its lower end passes through the floor.
        shaft->transform().SetLocalPosition({0, -9.f, 0});
        shaft->transform().SetLocalScale({scatter.Next(0.5f, 1.2f), 18.f, scatter.Next(0.5f, 1.2f)});
    }

    // The humpback's lap around the eye, and two schools circling the other way.
    SceneObject* lap = SceneObject::Create("WhaleLap", reefT);
    lap->transform().SetLocalPosition({kReefEye.x, kReefEye.y + 1.5f, kReefEye.z});
    // For a 20-second lap and a fixed step of, say, 0.02 seconds, this is 18 degrees a second
    // times 0.02, or 0.36 degrees a step.
    lap->AddConfigured<app::RotateOverTime>([&](app::RotateOverTime& r) { r.axisSpeeds = {0, DegreesPerStep(lapSeconds), 0}; });
    Place("Models/HumpbackWhale.glb", &lap->transform(), {-9.f, 0, 0}, 180.f, 6.f);  // nose along the lap
    for (int school = 0; school < 2; ++school) {
        SceneObject* circle = SceneObject::Create("FishSchool", reefT);
        circle->transform().SetLocalPosition({kReefEye.x, kReefEye.y - 0.4f + 1.2f * school, kReefEye.z});
        // The minus sign sends the fish against the whale. With a 20-second lap, the first school
        // needs 9 seconds a round and the second 13.
        circle->AddConfigured<app::RotateOverTime>(
            [&](app::RotateOverTime& r) { r.axisSpeeds = {0, -DegreesPerStep(lapSeconds * (0.45f + 0.2f * school)), 0}; });
        for (int i = 0; i < 26; ++i) {
            // 26 steps of 0.2416 radians make 6.28, one full turn, so the fish are spread evenly.
            // The yaw of -angle below turns each one by its place on the circle, so that all head
            // the same way round.
            const float angle = 0.2416f * i + school, radius = 2.6f + 1.4f * school + scatter.Next(-0.4f, 0.4f);
            Place("Models/Fish.glb", &circle->transform(),
                  {radius * std::cos(angle), scatter.Next(-0.35f, 0.35f), radius * std::sin(angle)},
                  -angle * engine::Math::kRad2Deg, scatter.Next(1.5f, 2.2f));
        }
    }
}

engine::Camera* BuildAnatomyWhale(float turnSeconds) {
    Underwater(Color(0.03f, 0.16f, 0.28f, 1), Color(0.16f, 0.48f, 0.62f, 1), 0.01f);
    Sunlight({50, -30, 0}, 1.2f);
    SceneObject* turntable = SceneObject::Create("Turntable");
    turntable->AddConfigured<app::RotateOverTime>([&](app::RotateOverTime& r) { r.axisSpeeds = {0, DegreesPerStep(turnSeconds), 0}; });
    Place("Models/HumpbackWhale.glb", &turntable->transform(), {0, 0, 0}, 90.f, 1.5f);
    SceneObject* eye = SceneObject::Create("AnatomyCamera");
    // From 4.2 units back and 0.5 up, a tilt of 6 degrees drops 4.2 * tan(6) = 0.44, so the view
    // centres close to the whale at the origin.
    eye->transform().SetPosition({0, 0.5f, -4.2f});
    eye->transform().SetRotation(engine::Math::Euler(6, 0, 0));
    auto* camera = eye->AddConfigured<engine::Camera>([](engine::Camera& c) {
        c.fieldOfView = 40.f;
        c.clearFlags = engine::CameraClearFlags::Skybox;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 100.f;
    });
    camera->SetEnabled(false);
    return camera;
}

}  // namespace scene_video
