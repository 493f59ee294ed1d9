/*
 * Keeps one process-wide table from event function names to receivers and runs an event against an
 * object's components. Dispatch tries every receiver of the name on each enabled component, and a
 * receiver declines by returning false.
 */
#include "platform/engine/animation/AnimationEventReceivers.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/AnimatorController.h"

#include <map>
#include <vector>

namespace engine {

namespace {
// Built on first use, so registering from another file's static initialiser works whatever the
// initialisation order.
std::map<std::string, std::vector<AnimationEventReceivers::Receiver>, std::less<>>& Receivers() {
    static std::map<std::string, std::vector<AnimationEventReceivers::Receiver>, std::less<>> receivers;
    return receivers;
}
}  // namespace

namespace AnimationEventReceivers {

void RegisterReceiver(std::string function, Receiver receiver) {
    Receivers()[std::move(function)].push_back(std::move(receiver));
}

int Dispatch(SceneObject& object, const AnimationEvent& event) {
    auto it = Receivers().find(event.function);
    if (it == Receivers().end()) return 0;
    // A receiver may add or remove components; walk the ones there were at the start.
    std::vector<Ref<Component>> components;
    for (const auto& c : object.components()) components.emplace_back(c.get());
    int ran = 0;
    for (const auto& ref : components) {
        Component* c = ref.get();
        if (!c || !c->enabled()) continue;
        for (const auto& receiver : it->second) {
            if (receiver(*c, event)) ++ran;
            // The receiver may have destroyed its component, so the remaining receivers must not
            // be handed it.
            if (!ref) break;
        }
    }
    return ran;
}

}  // namespace AnimationEventReceivers
}  // namespace engine
