#include "app/experiences/BagSpawners.h"

#include "app/experiences/RandomWait.h"
#include "app/experiences/TileTreadmill.h"

#include <cmath>

namespace app {

namespace {
// A copy of one of `templates`, drawn uniformly, at `position` with no rotation; empty when
// there are none or the template is unknown.
engine::SceneObject* CopyRandom(const std::vector<std::string>& templates, const engine::Vector3& position) {
    if (templates.empty()) return nullptr;
    const int pick = engine::Random::Range(0, static_cast<int>(templates.size()));
    engine::SceneObject* copy = engine::Resources::Instantiate(templates[static_cast<std::size_t>(pick)]);
    if (!copy) return nullptr;
    copy->transform().SetPositionAndRotation(position, engine::QuatIdentity());
    return copy;
}

// Bags drift back like the floor's initial tiles, for the floor's tile lifetime.
void StartDrift(engine::SceneObject& bag, HabitatManager* settings, float speed) {
    auto* drift = bag.AddConfigured<MoveDirectionTile>([&](MoveDirectionTile& m) {
        m.manager = settings;
        m.speed = speed;
    });
    drift->StartMovement();
}

float Spread(float extent) {
    const float half = std::isfinite(extent) ? std::abs(extent) * 0.5f : 0.f;
    return engine::Random::Range(-half, half);
}
}  // namespace

void SpawnObject::OnFirstFrame() {
    firstFrameDone_ = true;
    StartRoutine(SpawnRoutine());
}

void SpawnObject::OnEnable() {
    if (firstFrameDone_) StartRoutine(SpawnRoutine());
}

engine::Routine SpawnObject::SpawnRoutine() {
    while (sceneObject()->activeInHierarchy()) {
        SpawnBag();
        co_await engine::Seconds{RandomWait(spawnTimerMin, spawnTimerMax)};
    }
}

void SpawnObject::SpawnBag() {
    const engine::Vector3 offset(Spread(size.x), Spread(size.y), Spread(size.z));
    engine::SceneObject* bag = CopyRandom(bagTemplates, transform().position() + offset);
    if (!bag) return;
    bag->transform().SetParent(&transform(), true);
    StartDrift(*bag, GetComponentInParent<HabitatManager>(), driftSpeed);
}

void CreateRandom::OnFirstFrame() {
    if (engine::SceneObject* copy = CopyRandom(liGoSpawn, transform().position())) {
        copy->transform().Rotate({-90.f, 0.f, 0.f});
        // Kept with the scenery it stands in, so that it goes when the scenery does.
        copy->transform().SetParent(transform().parent(), true);
        StartDrift(*copy, GetComponentInParent<HabitatManager>(), MoveDirectionTile::kDefaultSpeed);
    }
    engine::Destroy(sceneObject());
}

}  // namespace app
