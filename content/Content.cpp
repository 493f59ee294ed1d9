#include "content/Content.h"

#include "platform/engine.h"

namespace content {

void RegisterContent() {
    engine::SceneManager::RegisterScene(kFirstScene, [](engine::Scene&) {
        engine::SceneObject::Create("Managers");
    });
}

}  // namespace content
