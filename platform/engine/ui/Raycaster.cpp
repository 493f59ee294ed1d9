/*
 * Keeps the list of enabled raycasters as a service of the current engine, adding on enable and
 * removing on disable.
 */
#include "platform/engine/ui/Raycaster.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace engine {
namespace {
struct RaycasterList {
    std::vector<Raycaster*> enabled;
};
RaycasterList& List() { return Engine::Current().service<RaycasterList>(); }
}  // namespace

const std::vector<Raycaster*>& Raycaster::enabledRaycasters() { return List().enabled; }

void Raycaster::OnEnable() { List().enabled.push_back(this); }

void Raycaster::OnDisable() {
    // Without a current engine there is no list to reach.
    if (Engine::TryCurrent()) std::erase(List().enabled, this);
}

}  // namespace engine
