/*
 * Hands out signed, expiring addresses for media files and serves those files when the address is
 * presented again. Signing and serving build the same path string, prefix included, so a change to
 * one must be made to the other. A request for media passes the name check, then the expiry and
 * signature, then the file lookup, and only then branches into playlist or plain file. Playlists
 * are rewritten so that the files they name carry signatures too, while plain files are streamed
 * from disk, at a held rate if one is set.
 */
#include "server/ContentRoutes.h"

#include "server/ByteRange.h"
#include "server/FormErrors.h"
#include "server/JsonAnswer.h"
#include "server/MediaNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace tidewander::server {
namespace {
constexpr const char* kMediaPrefix = "/media/";
constexpr const char* kNameRefused = "This file name is not allowed.";
constexpr const char* kNoSuchFile = "No such media file.";

std::optional<std::int64_t> PositiveInteger(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` with the end of the text refuses trailing characters such as "60s"; values
    // beyond 64 bits come back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

bool IsRegularFile(const std::filesystem::path& file) {
    // The overload with an error code does not throw; a path that cannot be examined simply counts
    // as no regular file.
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

std::string ParentOf(const std::string& name) {
    size_t slash = name.rfind('/');
    // Keeps the slash so that an address can be appended directly: "a/b/list.m3u8" gives "a/b/",
    // and a name without a folder gives an empty string.
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}
}  // namespace

// The signer and the keys are held by reference and must outlive this object.
ContentRoutes::ContentRoutes(std::filesystem::path mediaFolder, std::int64_t maxLifetimeSeconds,
                             Clock clock, const UrlSigner& signer, AccessKeys& keys)
    : mediaFolder_(std::move(mediaFolder)),
      maxLifetimeSeconds_(maxLifetimeSeconds),
      clock_(std::move(clock)),
      signer_(signer),
      keys_(keys) {}

void ContentRoutes::Register(httplib::Server& server) {
    // Both handlers capture `this`, so the object must stay in place for as long as the server can
    // call them.
    server.Get(
        R"(/cdn/mobile-content/(.*))",
        [this](const httplib::Request& req, httplib::Response& res) { SignAddress(req, res); });
    server.Get(R"(/media/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        ServeMedia(req, res);
    });
}

std::string ContentRoutes::SignedPath(const std::string& name, std::int64_t expiresAt) const {
    std::string path = kMediaPrefix + name;
    return fmt::format("{}?expires={}&signature={}", path, expiresAt,
                       signer_.Sign(path, expiresAt));
}

void ContentRoutes::SignAddress(const httplib::Request& req, httplib::Response& res) {
    auto now = clock_();
    if (!keys_.Resolve(req.get_header_value(kKeyHeader), now))
        return JsonAnswer::Error(res, 403, kKeyRefused);

    std::string name = req.matches[1];
    // Name and expiry are both checked before answering, so one 400 reports both problems. The
    // names given to Add match the fields listed here.
    FormErrors form{"file", "expiry"};
    if (!MediaNames::IsSafe(name)) form.Add("file", kNameRefused);
    auto lifetime = PositiveInteger(req.get_param_value("expiry"));
    if (!lifetime || *lifetime > maxLifetimeSeconds_)
        form.Add("expiry", fmt::format("The expiry must be a whole number of seconds from 1 to {}.",
                                       maxLifetimeSeconds_));
    if (!form.Empty()) return JsonAnswer::Send(res, 400, form.ToJson());
    if (!IsRegularFile(mediaFolder_ / name))
        return JsonAnswer::Error(res, 404, kNoSuchFile);

    JsonAnswer::Send(res, 200, {{"url", baseUrl_ + SignedPath(name, now + *lifetime)}});
}

void ContentRoutes::ServeMedia(const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1];
    if (!MediaNames::IsSafe(name))
        return JsonAnswer::Error(res, 400, kNameRefused);
    auto expiresAt = PositiveInteger(req.get_param_value("expires"));
    // An address is already dead in the second it names: expires=100 works while the clock reads
    // 99 and fails at 100.
    if (!expiresAt || *expiresAt <= clock_() ||
        !signer_.Verify(kMediaPrefix + name, *expiresAt, req.get_param_value("signature")))
        return JsonAnswer::Error(res, 403, "This address is not valid or has expired.");
    std::filesystem::path file = mediaFolder_ / name;
    // Looked up only after the signature holds, so a request without a valid one gets 403 whether
    // or not the file exists.
    if (!IsRegularFile(file)) return JsonAnswer::Error(res, 404, kNoSuchFile);
    if (MediaNames::IsPlaylist(name)) return ServePlaylist(name, *expiresAt, res);
    ServeFile(req, file, name, res);
}

void ContentRoutes::ServePlaylist(const std::string& name, std::int64_t expiresAt,
                                  httplib::Response& res) {
    std::ifstream in(mediaFolder_ / name);
    std::string folder = ParentOf(name);
    // Addresses in a playlist are relative to it; absolute ones pass unchanged, and names
    // outside the safe set are dropped (a whole line) or emptied (a tag's URI).
    auto sign = [&](const std::string& address) -> std::optional<std::string> {
        if (address.find("://") != std::string::npos) return address;
        if (!MediaNames::IsSafe(folder + address)) return std::nullopt;
        // Reuses the playlist's own expiry, so the files it names stop being available at the same
        // moment as the playlist.
        return SignedPath(folder + address, expiresAt);
    };
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF ending in place, and it would otherwise
        // become part of the signed name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() != '#') {
            if (auto signedLine = sign(line)) out << *signedLine << '\n';
            continue;
        }
        // Tags such as EXT-X-MAP and EXT-X-MEDIA name files in a URI="..." attribute.
        size_t uri = line.find("URI=\"");
        // `end` is npos both when there is no URI and when its closing quote is missing, so the
        // single test below covers both and the tag goes out unchanged.
        size_t end = uri == std::string::npos ? uri : line.find('"', uri + 5);
        if (end != std::string::npos) {
            // The 5 is the length of URI=" with its quote. In #EXT-X-MAP:URI="init.mp4" uri is 11
            // and end is 24, so the address starts at 16 and is 24 - 11 - 5 = 8 characters long.
            std::string address = line.substr(uri + 5, end - uri - 5);
            line.replace(uri + 5, address.size(), sign(address).value_or(""));
        }
        out << line << '\n';
    }
    res.set_header("Cache-Control", "no-store");
    res.set_content(out.str(), MediaNames::ContentType(name).c_str());
}

void ContentRoutes::ServeFile(const httplib::Request& req, const std::filesystem::path& file,
                              const std::string& name, httplib::Response& res) {
    // Shared because the content provider outlives this method and is stored as a std::function,
    // which needs a copyable callable; an ifstream cannot be copied.
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    std::error_code error;
    auto size = static_cast<std::int64_t>(std::filesystem::file_size(file, error));
    if (!*stream || error) return JsonAnswer::Error(res, 404, kNoSuchFile);

    // One well-formed range is honoured, clamped to the file; anything else gets the whole file.
    std::int64_t first = 0;
    std::int64_t last = size - 1;
    if (auto range = ByteRange::Parse(req.get_header_value("Range"))) {
        if (range->first == -1) {
            // A suffix range counts back from the end: for 1000 bytes "bytes=-300" starts at 700,
            // and "bytes=-5000" is held at 0.
            first = std::max<std::int64_t>(0, size - range->last);
        } else {
            first = range->first;
            // A last position beyond the file is cut to its end: 900-2000 of 1000 bytes becomes
            // 900-999, a length of 100.
            if (range->last != -1 && range->last < last) last = range->last;
        }
        // A start at or past the end lands here: "bytes=1000-" on 1000 bytes gives 1000 > 999.
        if (first > last || (range->first == -1 && range->last == 0)) {
            res.set_header("Content-Range", fmt::format("bytes */{}", size));
            return JsonAnswer::Error(res, 416, "The requested range is not available.");
        }
        res.status = 206;
        res.set_header("Content-Range", fmt::format("bytes {}-{}/{}", first, last, size));
    }
    res.set_header("Accept-Ranges", "bytes");
    // Copied into the provider, so a later change of rate leaves this download as it is.
    const std::int64_t rate = bytesPerSecond_;
    const auto started = std::chrono::steady_clock::now();
    res.set_content_provider(
        static_cast<size_t>(last - first + 1), MediaNames::ContentType(name).c_str(),
        [stream, first, rate, started](size_t offset, size_t length, httplib::DataSink& sink) {
            char buffer[64 * 1024];
            // A held rate goes out in small pieces, each no earlier than the rate allows.
            const size_t piece = rate > 0 ? std::clamp<size_t>(static_cast<size_t>(rate / 20), 1024, sizeof buffer)
                                          : sizeof buffer;
            // A read that reached the end of the file leaves the stream failed, and seekg would
            // then do nothing. `offset` counts from the start of the range, so `first` is added to
            // find the place in the file.
            stream->clear();
            stream->seekg(static_cast<std::streamoff>(first) + static_cast<std::streamoff>(offset));
            while (length > 0) {
                // A client that has gone is never writable again; answering true here would
                // have the library call back at the same offset for ever.
                if (!sink.is_writable()) return false;
                stream->read(buffer, static_cast<std::streamsize>(std::min(length, piece)));
                auto got = static_cast<size_t>(stream->gcount());
                // The file yields fewer bytes than announced, for instance because it was
                // shortened meanwhile; false ends the transfer.
                if (got == 0) return false;
                if (rate > 0)
                    std::this_thread::sleep_until(
                        started + std::chrono::microseconds(static_cast<std::int64_t>(offset + got) * 1'000'000 / rate));
                // Due times are measured from the start, so small delays do not add up. At 100,000
                // bytes a second a piece is 5,000 bytes, and the first is due after 50,000
                // microseconds, the second after 100,000.
                if (!sink.write(buffer, got)) return false;
                offset += got;
                length -= got;
            }
            return true;
        });
}

}  // namespace tidewander::server
