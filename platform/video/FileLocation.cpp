/*
 * Builds the string a video is opened with by putting the folder for its location in front of the
 * path.
 */
#include "platform/video.h"

namespace video {

std::string BaseFolder(FileLocation location) {
    switch (location) {
        case FileLocation::AbsolutePathOrUrl: return {};
        case FileLocation::StreamingAssets: return engine::Application::streamingAssetsPath();
        case FileLocation::PersistentData: return engine::Application::persistentDataPath();
        case FileLocation::AppPackage: return engine::Application::contentPath();
    }
    return {};
}

std::string ResolvePath(FileLocation location, const std::string& path) {
    // Joining would put a "/" in front of the path, since this location has no base folder.
    if (location == FileLocation::AbsolutePathOrUrl) return path;
    return BaseFolder(location) + "/" + path;
}

}  // namespace video
