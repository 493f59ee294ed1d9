#pragma once
// A pool of inactive copies of object templates, kept as children of the pool's object. A
// taken object belongs to the caller until it is returned.
#include "platform/engine.h"

#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Utils {

// What the pool can make: copies of `objectTemplate`, `autoSpawnCount` of them up front.
struct PoolObject {
    std::string ID;
    engine::TemplateBuilder objectTemplate;
    int autoSpawnCount = 0;
};

struct PooledObject {
    std::string ID;
    engine::Ref<engine::SceneObject> sceneObject;
};

class PoolManager : public engine::Component {
public:
    std::vector<PoolObject> poolObjects;  // set by the scene

    void OnCreate() override { CreatePool(); }

    void CreatePool();
    // The first pooled object with `id`, or a new copy of the template with that id; none
    // when no template has it.
    std::optional<PooledObject> GetPooledObject(const std::string& id, engine::Transform* newParent, bool setActive);
    // A random pooled object; none when the pool is empty.
    std::optional<PooledObject> GetRandomPooledObject(engine::Transform* newParent, bool setActive);
    // The pooled object at `index`, taken out of the pool; none when out of range.
    std::optional<PooledObject> GetObjectFromPool(int index, engine::Transform* newParent, bool setActive);
    // A new inactive copy under the pool; not added to the pool.
    std::optional<PooledObject> SpawnNewObject(const PoolObject& obj);
    std::optional<PooledObject> SpawnNewObjectById(const std::string& id);
    // Back to the end of the pool: inactive, under the pool, at the world origin.
    void ReturnToPool(const PooledObject& pooledObject);

    const std::vector<PooledObject>& pooledObjects() const { return pooledObjects_; }

private:
    std::vector<PooledObject> pooledObjects_;
};

}  // namespace Vantorel::Utils
