#include "app/experiences/TileTreadmill.h"

#include "app/tween/TransformTweeners.h"

#include <algorithm>

using namespace engine;

namespace app {

namespace {
// Moves `t` backwards along its own forward axis, taken into its local frame.
void SlideBack(Transform& t, float distance) {
    t.SetLocalPosition(t.localPosition() + t.InverseTransformDirection(t.forward()) * -distance);
}
// A treadmill without settings keeps the defaults.
float SpawnTime(const Ref<HabitatManager>& m) { return m ? m->tileSpawnTime : HabitatManager::kDefaultSpawnTime; }
float DestroyTime(const Ref<HabitatManager>& m) { return m ? m->tileDestroyTime : HabitatManager::kDefaultDestroyTime; }
}  // namespace

ScaleWorldTweener* TileScript::tweener() const { return GetComponent<ScaleWorldTweener>(); }

void TileScript::ScaleTileForward() {
    if (ScaleWorldTweener* t = tweener()) t->PlayForward();
}

void TileScript::ScaleTileBackward() {
    if (ScaleWorldTweener* t = tweener()) t->PlayBackward();
}

void TileGeneration::OnFirstFrame() {
    firstFrameDone_ = true;
    StartTiles();
}

// Shown again after a deactivation stopped it: the floor runs on as it did at first.
void TileGeneration::OnEnable() {
    if (firstFrameDone_) StartTiles();
}

void TileGeneration::StartTiles() {
    if (tileManagement) return;
    tileManagement = StartRoutine(TileManagement());
}

// Deactivation stops the spawn routine and every lifetime routine where they stand: the tiles
// are put away and the bookkeeping cleared, so the next start finds every tile free.
void TileGeneration::OnDisable() {
    if (sceneObject()->activeInHierarchy()) return;  // only the component was disabled
    tileManagement = {};
    tileLine.clear();
    tileLineIndex = 0;
    for (auto& [index, routine] : tileDictionary) {
        if (TileScript* tile = Tile(index)) tile->sceneObject()->SetActive(false);
    }
    tileDictionary.clear();
}

Routine TileGeneration::TileManagement() {
    while (sceneObject()->activeInHierarchy()) {
        SpawnNextTile();
        co_await Seconds{SpawnTime(manager)};
    }
}

int TileGeneration::TileCount() const { return tileList ? tileList->transform().childCount() : 0; }

TileScript* TileGeneration::Tile(int index) const {
    if (index < 0 || index >= TileCount()) return nullptr;
    return tileList->transform().GetChild(index)->sceneObject()->GetComponent<TileScript>();
}

void TileGeneration::SpawnNextTile() {
    // A run that reaches a tile still alive is given up; a new one starts in its place.
    if (!tileLine.empty() && tileDictionary.contains(tileLine[static_cast<size_t>(tileLineIndex)])) {
        tileLine.clear();
        tileLineIndex = 0;
    }
    if (tileLine.empty()) {
        const int start = PickStartIndex();
        if (start < 0) return;  // every tile is out: wait for the next interval
        BuildTileLine(start);
    }
    SpawnTile(tileLine[static_cast<size_t>(tileLineIndex)], Vec3::zero);
    if (++tileLineIndex >= static_cast<int>(tileLine.size())) {
        tileLineIndex = 0;
        tileLine.clear();
    }
}

// Uniform among the free tiles, as drawing again while the draw is alive would be.
int TileGeneration::PickStartIndex() const {
    std::vector<int> free;
    for (int i = 0; i < TileCount(); ++i) {
        if (!tileDictionary.contains(i)) free.push_back(i);
    }
    if (free.empty()) return -1;
    return free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
}

void TileGeneration::BuildTileLine(int start) {
    tileLine.push_back(start);
    TileScript* first = Tile(start);
    if (first && first->hasNext) WalkTileLine(start, TileType::Next);
    std::sort(tileLine.begin(), tileLine.end());
    if (first && first->hasPrevious) WalkTileLine(start, TileType::Previous);
    std::sort(tileLine.begin(), tileLine.end());
}

void TileGeneration::WalkTileLine(int start, TileType direction) {
    const int step = direction == TileType::Next ? 1 : -1;
    for (int i = start + step; TileScript* tile = Tile(i); i += step) {
        std::erase(tileLine, i);
        tileLine.push_back(i);
        if (!(direction == TileType::Next ? tile->hasNext : tile->hasPrevious)) break;
    }
}

void TileGeneration::SpawnTile(int index, const Vector3& position) {
    TileScript* tile = Tile(index);
    SceneObject* object = tile ? tile->sceneObject() : tileList->transform().GetChild(index)->sceneObject();
    const RoutineHandle routine = StartRoutine(TileLifetime(index, object));
    if (!routine) return;
    object->SetActive(true);
    object->transform().SetLocalPosition(position);
    tileDictionary[index] = routine;
}

Routine TileGeneration::TileLifetime(int index, SceneObject* tile) {
    Ref<SceneObject> alive(tile);
    float lifeTime = 0;
    while (true) {
        co_await EndOfFrame{};
        if (!alive) co_return;
        const float dt = Time::deltaTime();
        const float scale = renderCube ? renderCube->transform().localScale().x : kReferenceScale;
        SlideBack(alive->transform(), 2 * dt * (scale / kReferenceScale));
        lifeTime += dt;
        if (lifeTime < DestroyTime(manager)) continue;
        alive->SetActive(false);
        if (tileDictionary.erase(index) > 0) co_return;
        Log::Warning("Tile {} lifetime routine not stopped: its entry is missing", index);
    }
}

void MoveDirectionTile::StartMovement() {
    if (movementRoutine) return;
    movementRoutine = StartRoutine(Movement());
}

Routine MoveDirectionTile::Movement() {
    float lifeTime = 0;
    while (true) {
        co_await EndOfFrame{};
        const float dt = Time::deltaTime();
        SlideBack(transform(), speed * dt);
        lifeTime += dt;
        if (lifeTime >= DestroyTime(manager)) {
            sceneObject()->SetActive(false);
            co_return;
        }
    }
}

}  // namespace app
