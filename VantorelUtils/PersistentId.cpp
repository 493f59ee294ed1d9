/*
 * Maps each guid to its live component: creation registers, destruction removes and Find looks up.
 * The first live holder keeps a guid.
 */
#include "VantorelUtils/PersistentId.h"

#include <map>

namespace Vantorel::Utils {
namespace {
// Built on first use, and std::less<> lets Find search by string_view without making a string.
std::map<std::string, engine::Ref<PersistentId>, std::less<>>& Registry() {
    static std::map<std::string, engine::Ref<PersistentId>, std::less<>> registry;
    return registry;
}
}  // namespace

engine::SceneObject* PersistentId::Find(std::string_view guid) {
    auto it = Registry().find(guid);
    if (it == Registry().end() || !it->second) return nullptr;
    return it->second->sceneObject();
}

void PersistentId::OnCreate() {
    if (guid.empty()) return;
    // Inserts an empty slot for a new guid; one whose component is gone is reused.
    engine::Ref<PersistentId>& slot = Registry()[guid];
    if (slot && slot.get() != this) {
        engine::Log::DevWarning("Persistent id {} is already used by {}; {} is not registered.", guid,
                                slot->objectName(), objectName());
        return;
    }
    slot = this;
}

void PersistentId::OnDestroy() {
    auto it = Registry().find(guid);
    // A rejected duplicate carries the same guid and must not remove the holder's entry.
    if (it != Registry().end() && it->second.get() == this) Registry().erase(it);
}

}  // namespace Vantorel::Utils
