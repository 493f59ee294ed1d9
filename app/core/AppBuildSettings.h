#pragma once
// The build settings asset ("AppBuildSettings" under the resources): which server a build
// talks to, the key that its protected media are scrambled with, where usage events go, and
// where the AR camera's frames come from.
#include "VantorelContentLib/EncoderSettings.h"
#include "platform/engine.h"

#include <optional>
#include <string>

namespace app {

struct AppBuildSettings {
    static constexpr const char* kAssetPath = "AppBuildSettings";

    bool isDevBuild = true;
    std::string devBuildServerURL;
    std::string prodBuildServerURL;
    // The media scrambling key: 16 bytes, the same as the content tool's.
    std::string encryptionKey = VantorelContentLib::EncoderSettings{}.encryptionKey;
    // Where usage events are posted in batches; empty keeps them in the local file only.
    std::string analyticsCollectorURL{};
    // Where the connection notice probes the network; empty: the server's health route.
    std::string connectivityProbeURL{};
    // The AR camera: a device such as "/dev/video0", or a video file played as the camera
    // (the file wins). Neither: the simulated cube floating ahead.
    std::string arCameraDevice{};
    std::string arVideoFile{};
    // The addresses the profile panel opens: the support mailbox, the support web page (the
    // help entry, and the fallback when no mail client answers) and the product page.
    std::string supportEmail = "support@tidewander.app";
    std::string supportPageURL = "https://tidewander.app/support";
    std::string productPageURL = "https://tidewander.app";

    // The asset, or empty (with an error line) when it is missing or malformed.
    static std::optional<AppBuildSettings> Load();

    bool IsDevBuild() const { return isDevBuild; }
    const std::string& DevBuilrdServerURL() const { return devBuildServerURL; }
    const std::string& ProdBuildServerURL() const { return prodBuildServerURL; }
    // The development address inside the editor or in a development build, else production.
    const std::string& ServerURL() const;
};
TW_RECORD(AppBuildSettings, isDevBuild, devBuildServerURL, prodBuildServerURL, encryptionKey,
          analyticsCollectorURL, connectivityProbeURL, arCameraDevice, arVideoFile, supportEmail, supportPageURL, productPageURL)

}  // namespace app
