/*
 * Answers permission checks from integer settings, one per permission: 1 is granted, other stored
 * values are refused, and refuseRequests_ decides while nothing is stored.
 */
#include "platform/mobile.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"

namespace platform {
namespace {

std::string SettingFor(std::string_view permission) {
    return std::string(MobilePermissions::kPermissionSettingPrefix) + std::string(permission);
}

}  // namespace

MobilePermissions& MobilePermissions::Current() { return engine::Engine::Current().service<MobilePermissions>(); }

bool MobilePermissions::HasUserAuthorizedPermission(std::string_view permission) const {
    const int stored = engine::Settings::GetInt(SettingFor(permission), -1);
    if (stored == -1) return !refuseRequests_;
    return stored == 1;
}

void MobilePermissions::RequestUserPermission(std::string_view permission) {
    // The answer is fixed here: changing refuseRequests_ later does not alter a stored permission
    // until it is requested again.
    engine::Settings::SetInt(SettingFor(permission), refuseRequests_ ? 0 : 1);
    engine::Settings::Flush();
}

}  // namespace platform
