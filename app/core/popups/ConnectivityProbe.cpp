/*
 * Chooses the address to probe and reduces the response to a single yes or no. Build settings that
 * are missing or leave the address empty fall back to the server's route.
 */
#include "app/core/popups/ConnectivityProbe.h"

#include "app/core/AppBuildSettings.h"
#include "app/server/AppPlatformServices.h"
#include "app/server/TidewanderServer.h"

namespace app {

std::string ConnectivityProbeAddress() {
    if (auto settings = AppBuildSettings::Load(); settings && !settings->connectivityProbeURL.empty())
        return settings->connectivityProbeURL;
    return TidewanderServer::SERVER_URL_HEALTH;
}

void ProbeConnectivity(const std::string& address, std::function<void(bool)> onDone) {
    auto answer = [onDone = std::move(onDone)](platform::HttpResponsePtr response) {
        // No response at all counts as unreachable, just like an unsuccessful one.
        onDone(response && response->success);
    };
    // No request is sent for an empty address, but the result still comes through the same
    // `answer`.
    if (address.empty())
        AppPlatformServices::AnswerWithoutResponse(std::move(answer));
    else
        AppPlatformServices::Http().Get(address, std::move(answer));
}

}  // namespace app
