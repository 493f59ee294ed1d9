/*
 * Hands out copies of templates by id and takes them back. The list pooledObjects_ holds only idle
 * copies: taking one erases its entry and ReturnToPool appends it again. CreatePool fills the list
 * in advance, and GetPooledObject makes a further copy when no idle one has the id.
 */
#include "VantorelUtils/PoolManager.h"

namespace Vantorel::Utils {

namespace {
// Sets the parent before the active state, so an object being activated is already in its new
// place. An entry whose object is gone is left alone.
void HandOver(const PooledObject& pooled, engine::Transform* newParent, bool setActive) {
    if (engine::SceneObject* object = pooled.sceneObject.get()) {
        object->transform().SetParent(newParent);
        object->SetActive(setActive);
    }
}
}  // namespace

void PoolManager::CreatePool() {
    pooledObjects_.clear();
    for (const PoolObject& obj : poolObjects)
        for (int i = 0; i < obj.autoSpawnCount; ++i)
            if (auto spawned = SpawnNewObject(obj)) pooledObjects_.push_back(std::move(*spawned));
}

std::optional<PooledObject> PoolManager::SpawnNewObject(const PoolObject& obj) {
    if (!obj.objectTemplate) return std::nullopt;
    engine::SceneObject* copy = engine::Resources::Instantiate(obj.objectTemplate, &transform());
    if (!copy) return std::nullopt;
    // Idle copies stay inactive under the manager until HandOver decides their state.
    copy->SetActive(false);
    return PooledObject{obj.ID, copy};
}

// When several templates share an id, the first one is used.
std::optional<PooledObject> PoolManager::SpawnNewObjectById(const std::string& id) {
    for (const PoolObject& obj : poolObjects)
        if (obj.ID == id) return SpawnNewObject(obj);
    return std::nullopt;
}

std::optional<PooledObject> PoolManager::GetObjectFromPool(int index, engine::Transform* newParent, bool setActive) {
    if (index < 0 || index >= static_cast<int>(pooledObjects_.size())) return std::nullopt;
    PooledObject taken = std::move(pooledObjects_[static_cast<std::size_t>(index)]);
    // Later entries move down by one, so an index obtained before this call may now name another
    // object.
    pooledObjects_.erase(pooledObjects_.begin() + index);
    HandOver(taken, newParent, setActive);
    return taken;
}

std::optional<PooledObject> PoolManager::GetPooledObject(const std::string& id, engine::Transform* newParent, bool setActive) {
    // Returns straight after the erase, so the loop never continues over a changed list.
    for (std::size_t i = 0; i < pooledObjects_.size(); ++i)
        if (pooledObjects_[i].ID == id) return GetObjectFromPool(static_cast<int>(i), newParent, setActive);
    std::optional<PooledObject> spawned = SpawnNewObjectById(id);
    if (spawned) HandOver(*spawned, newParent, setActive);
    return spawned;
}

std::optional<PooledObject> PoolManager::GetRandomPooledObject(engine::Transform* newParent, bool setActive) {
    // Every pooled object can be picked, the last one included.
    const int index = engine::Random::Range(0, static_cast<int>(pooledObjects_.size()));
    // Spawns nothing, unlike the lookup by id: with an empty pool the range check there rejects
    // the index and the result is empty.
    return GetObjectFromPool(index, newParent, setActive);
}

void PoolManager::ReturnToPool(const PooledObject& pooledObject) {
    engine::SceneObject* object = pooledObject.sceneObject.get();
    if (!object) return;
    object->SetActive(false);
    object->transform().SetParent(&transform());
    object->transform().SetPositionAndRotation(engine::Vec3::zero, engine::QuatIdentity());
    // Return an object once per handout; a second entry would let two callers receive the same
    // object.
    pooledObjects_.push_back(pooledObject);
}

}  // namespace Vantorel::Utils
