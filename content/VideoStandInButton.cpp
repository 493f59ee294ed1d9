/*
 * Open hands one sample's data to the video experience's manager and then has AppManager open that
 * experience. Without a login this happens in one go. With one, the switch waits for the server's
 * answer, which supplies the address through SetVideo_URL first.
 */
#include "content/VideoStandInButton.h"

#include "app/core/AppManager.h"
#include "app/server/AccountManager.h"
#include "app/server/ErrorHandler.h"
#include "app/server/TidewanderServer.h"
#include "app/video/VRVideoPlayerManager.h"

namespace content {
namespace {
// Where the embedded server writes its sample media, inside the persistent-data folder.
constexpr const char* kEmbeddedMediaFolder = "stand-in-server/media/";

// Null if the experience is not in the active list or is of another type; Open then does nothing.
app::VRVideoPlayerManager* VideoExperience() {
    return dynamic_cast<app::VRVideoPlayerManager*>(
        app::ExperienceManager::CheckActiveList(app::Experience::VRVideoPlayer));
}
}  // namespace

void VideoStandInButton::Open() {
    app::VRVideoPlayerManager* video = VideoExperience();
    if (!video || !app::AppManager::IsAvailable()) return;
    bool signedIn = app::AccountManager::IsAvailable() && app::AccountManager::Instance()->IsLoggedIn();
    if (!signedIn) {
        video->SetVideoData(kEmbeddedMediaFolder + baseName + ".mp4", video::FileLocation::PersistentData,
                            stereoPacking, video::AlphaPacking::None);
        video->SetVideoDetails(title, location);
        video->SetReturnExperience(app::Experience::Menu);
        video->SetUsingFlatVideo(flat);
        app::AppManager::Instance()->OpenExperience(app::Experience::VRVideoPlayer);
        return;
    }
    std::string file = baseName + ".m3u8";
    video->SetVideoData(file, video::FileLocation::AbsolutePathOrUrl, stereoPacking, video::AlphaPacking::None);
    video->SetVideoDetails(title, location);
    video->SetReturnExperience(app::Experience::Menu);
    // The answer can come after this button has gone, which the Ref reveals. `flat` is copied, so
    // the value at the press counts.
    engine::Ref<VideoStandInButton> self(this);
    bool useFlat = flat;
    app::TidewanderServer::GetVideoURL(
        file, app::VRVideoPlayerManager::VIDEO_EXPIRY_TIME,
        [self, useFlat](const platform::HttpResponsePtr& response, bool success, const app::ServerData& data, int code) {
            if (!self) return;
            // Looked up again, as the manager may have gone while the request ran.
            app::VRVideoPlayerManager* experience = VideoExperience();
            const auto* url = std::get_if<app::URLData>(&data);
            // get_if gives null for another kind of record, so a success without an address is
            // handled as an error too.
            if (!success || !url || !experience) {
                app::ErrorHandler::HandleErrorMessageResponse(code, response);
                return;
            }
            experience->SetVideo_URL(url->url);
            experience->SetUsingFlatVideo(useFlat);
            app::AppManager::Instance()->OpenExperience(app::Experience::VRVideoPlayer);
        });
}

}  // namespace content
