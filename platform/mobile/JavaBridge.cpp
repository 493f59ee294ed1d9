/*
 * Backs Java class names with C++ objects made by registered factories, and passes named messages
 * to the components of a scene object. A factory has to be registered before a JavaObject of that
 * class is built: the constructor looks it up once, and without one Call logs a warning and
 * returns false.
 */
#include "platform/mobile.h"

namespace platform {
namespace {

// Built on first use, so a registration made during another file's static initialisation still
// finds a live map.
std::map<std::string, JavaObject::StandInFactory, std::less<>>& StandIns() {
    static std::map<std::string, JavaObject::StandInFactory, std::less<>> standIns;
    return standIns;
}

}  // namespace

JavaObject::JavaObject(std::string className) : className_(std::move(className)) {
    auto found = StandIns().find(className_);
    if (found == StandIns().end()) {
        engine::Log::Warning("No Java class '{}' on this platform", className_);
        return;
    }
    standIn_ = found->second();
}

bool JavaObject::Call(std::string_view method) {
    if (standIn_ && standIn_->Call(method)) return true;
    engine::Log::Warning("Java class '{}' has no method '{}' here", className_, method);
    return false;
}

void JavaObject::RegisterStandIn(std::string className, StandInFactory factory) {
    StandIns()[std::move(className)] = std::move(factory);
}

bool SendPlatformMessage(std::string_view objectName, std::string_view method, std::string_view value) {
    engine::SceneObject* target = engine::SceneObject::Find(objectName);
    bool known = false;
    if (target) {
        engine::Ref<engine::SceneObject> alive(target);
        for (auto* receiver : target->GetComponents<IPlatformMessageReceiver>()) {
            // The call stands left of `||` so that later receivers still get the message once one
            // has accepted it.
            known = receiver->ReceivePlatformMessage(method, value) || known;
            if (!alive) break;  // the receiver may destroy its own object
        }
    }
    if (!known) engine::Log::Warning("Platform message {} reached no receiver on '{}'", method, objectName);
    return known;
}

}  // namespace platform
