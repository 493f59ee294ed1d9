#pragma once
// The server-address asset ("AppBuildSettings" under the resources): which server a build
// talks to.
#include "platform/engine.h"

#include <optional>
#include <string>

namespace app {

struct AppBuildSettings {
    static constexpr const char* kAssetPath = "AppBuildSettings";

    bool isDevBuild = true;
    std::string devBuildServerURL;
    std::string prodBuildServerURL;

    // The asset, or empty (with an error line) when it is missing or malformed.
    static std::optional<AppBuildSettings> Load();

    bool IsDevBuild() const { return isDevBuild; }
    const std::string& DevBuilrdServerURL() const { return devBuildServerURL; }
    const std::string& ProdBuildServerURL() const { return prodBuildServerURL; }
    // The development address inside the editor or in a development build, else production.
    const std::string& ServerURL() const;
};
TW_RECORD(AppBuildSettings, isDevBuild, devBuildServerURL, prodBuildServerURL)

}  // namespace app
