#pragma once
// The content paths: signed, expiring addresses for media files, and the media route that
// serves a file (with Range support) only under a valid signature. HLS playlists are served
// with every segment address signed in turn.
#include "server/AccessKeys.h"
#include "server/UrlSigner.h"

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tidewander::server {

class ContentRoutes {
public:
    using Clock = std::function<std::int64_t()>;

    ContentRoutes(std::filesystem::path mediaFolder, std::int64_t maxLifetimeSeconds, Clock clock,
                  const UrlSigner& signer, AccessKeys& keys);

    void Register(httplib::Server& server);
    // Scheme, host and port that signed addresses start with (known once the port is bound).
    void SetBaseUrl(std::string baseUrl) { baseUrl_ = std::move(baseUrl); }
    // Holds every media download to this rate; 0 sends as fast as the link goes.
    void SetBytesPerSecond(std::int64_t rate) { bytesPerSecond_ = rate; }

    // "/media/<name>?expires=<t>&signature=<hex>"
    std::string SignedPath(const std::string& name, std::int64_t expiresAt) const;

private:
    void SignAddress(const httplib::Request& req, httplib::Response& res);
    void ServeMedia(const httplib::Request& req, httplib::Response& res);
    void ServePlaylist(const std::string& name, std::int64_t expiresAt, httplib::Response& res);
    void ServeFile(const httplib::Request& req, const std::filesystem::path& file,
                   const std::string& name, httplib::Response& res);

    std::filesystem::path mediaFolder_;
    std::int64_t maxLifetimeSeconds_;
    Clock clock_;
    const UrlSigner& signer_;
    AccessKeys& keys_;
    std::string baseUrl_;
    std::int64_t bytesPerSecond_ = 0;
};

}  // namespace tidewander::server
