#pragma once
// The tile treadmill: an endless moving floor made of a fixed set of floor pieces. At every
// spawn interval a free tile starts at the spawn point, slides backwards and is put away again
// after its lifetime. Tiles joined by their flags form runs that are laid in order.
#include "platform/engine.h"

#include <map>
#include <vector>

namespace app {

class ScaleWorldTweener;

// Settings shared by the treadmills and the initial tiles of one scene.
class HabitatManager : public engine::Component {
public:
    static constexpr float kDefaultDestroyTime = 10;
    static constexpr float kDefaultSpawnTime = 2;

    float tileDestroyTime = kDefaultDestroyTime;  // a tile's lifetime
    float tileSpawnTime = kDefaultSpawnTime;      // interval between two spawns
};

// One floor piece; the flags join it to its neighbours among the treadmill's tiles.
class TileScript : public engine::Component {
public:
    bool hasNext = false;      // continues into the next child
    bool hasPrevious = false;  // continues from the previous child

    void ScaleTileForward();
    void ScaleTileBackward();

private:
    ScaleWorldTweener* tweener() const;
};

class TileGeneration : public engine::Component {
public:
    enum class TileType { Next = 0, Previous = 1 };

    engine::Ref<HabitatManager> manager;
    engine::Ref<engine::SceneObject> tileList;    // its children, in order, are the tiles
    engine::Ref<engine::SceneObject> renderCube;  // its local x scale sets the speed
    engine::RoutineHandle tileManagement;

    int tileLineIndex = 0;
    std::vector<int> tileLine;                        // the run being laid, ascending
    std::map<int, engine::RoutineHandle> tileDictionary;  // alive tiles and their routines

    // The world scale at which a tile slides at 2 units per second.
    static constexpr float kReferenceScale = 14.4f;

    void StartTiles();
    // Spawns the next tile of the current run, starting a new run when there is none.
    void SpawnNextTile();

    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine TileManagement();
    engine::Routine TileLifetime(int index, engine::SceneObject* tile);
    int TileCount() const;
    TileScript* Tile(int index) const;
    int PickStartIndex() const;  // -1 when every tile is alive
    void BuildTileLine(int start);
    void WalkTileLine(int start, TileType direction);
    void SpawnTile(int index, const engine::Vector3& position);

    bool firstFrameDone_ = false;
};

// The block of floor that is in place when the habitat opens and slides away from there.
class MoveDirectionTile : public engine::Component {
public:
    static constexpr float kDefaultSpeed = 2;

    engine::Ref<HabitatManager> manager;
    float speed = kDefaultSpeed;
    engine::RoutineHandle movementRoutine;

    void StartMovement();
    void ClearMovementRoutine() { movementRoutine = {}; }

private:
    engine::Routine Movement();
};

}  // namespace app
