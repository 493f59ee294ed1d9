/*
 * Loads the settings asset and picks between its two server addresses.
 */
#include "app/core/AppBuildSettings.h"

namespace app {

std::optional<AppBuildSettings> AppBuildSettings::Load() {
    return engine::Resources::Load<AppBuildSettings>(kAssetPath);
}

const std::string& AppBuildSettings::ServerURL() const {
    // The conditional binds looser than ||, so either condition alone selects the development
    // address.
    return engine::Application::isEditor() || IsDevBuild() ? devBuildServerURL : prodBuildServerURL;
}

}  // namespace app
