// Signed media addresses and the media route: signatures, expiry, tampering, traversal,
// Range requests and HLS playlists.
#include "server/UrlSigner.h"
#include "tests/server/ServerTestFixture.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <sstream>

namespace tidewander::server::test {
namespace {

// Follows media through its two steps: a call with an access key returns a signed, expiring
// address, and a second request fetches that address without the key. The tests obtain an address,
// then change one thing, such as its text, the request headers or now_, the time the server judges
// expiry by, and compare the exact answer. Others check the name rules, the rewriting of playlists
// and the key file behind the signatures. SetUp gives each test an account key and a ten-byte
// file.
class ServerContentRoutes : public ServerTestFixture {
protected:
    void SetUp() override {
        ServerTestFixture::SetUp();
        key_ = CreateAccount("Ann", "ann@example.com", "long-enough");
        // Each byte is the digit of its own offset, so a partial body shows exactly which bytes
        // were served.
        WriteMedia("clip.mp4", "0123456789");
    }

    // The signed address for `name`, "" when the server refused.
    std::string SignedUrl(const std::string& name, int expiry = 600) {
        return Parse(Get("/cdn/mobile-content/" + name + "?expiry=" + std::to_string(expiry), key_))
            .value("url", "");
    }

    // Sent when asking for signed addresses; the media requests themselves go without it.
    std::string key_;
};

TEST_F(ServerContentRoutes, SignedAddress_PointsAtThisServerAndServesTheFile) {
    HttpAnswer answer = Get("/cdn/mobile-content/clip.mp4?expiry=600", key_);
    ASSERT_EQ(answer.status, 200);
    // The requested lifetime is relative but the address holds an absolute time: with now_ at
    // 1000, expiry=600 gives expires=1600.
    std::string prefix =
        server_.BaseUrl() + "/media/clip.mp4?expires=" + std::to_string(now_ + 600) + "&signature=";
    // The pattern must match the whole body, so nothing may follow the 64 hex digits but the
    // closing quote and brace.
    EXPECT_THAT(answer.body, ::testing::MatchesRegex(R"(\{"url":".*[0-9a-f]{64}"\})"));
    std::string url = Parse(answer)["url"];
    EXPECT_THAT(url, ::testing::StartsWith(prefix));

    HttpAnswer media = client_->Send("GET", url);
    EXPECT_EQ(media.status, 200);
    EXPECT_EQ(media.body, "0123456789");
    EXPECT_EQ(media.headers["content-type"], "video/mp4");
}

TEST_F(ServerContentRoutes, SignedAddress_NeedsAValidKey) {
    // A missing key and an unknown one must give the same answer.
    for (const std::optional<std::string>& sent :
         {std::optional<std::string>(), std::optional<std::string>("nope")}) {
        HttpAnswer answer = Get("/cdn/mobile-content/clip.mp4?expiry=600", sent);
        EXPECT_EQ(answer.status, 403);
        EXPECT_EQ(answer.body, R"({"error":"The access key is missing or has expired."})");
    }
}

TEST_F(ServerContentRoutes, SignedAddress_RefusesABadExpiryOrAMissingFile) {
    // A null answer means that only the status is compared. The expiries sit around the limits: 0
    // and 86401 are just outside 1 to 86400, 1e3 is not written as plain digits, and the twenty
    // nines exceed a 64-bit integer. In the full error bodies both fields are listed, and the one
    // without a fault stays empty.
    struct Case {
        std::string path;
        int status;
        const char* answer;
    } cases[] = {
        {"/cdn/mobile-content/clip.mp4", 400,
         R"({"errors":{"children":{"file":{},"expiry":{"errors":["The expiry must be a whole number of seconds from 1 to 86400."]}}}})"},
        {"/cdn/mobile-content/clip.mp4?expiry=0", 400, nullptr},
        {"/cdn/mobile-content/clip.mp4?expiry=-5", 400, nullptr},
        {"/cdn/mobile-content/clip.mp4?expiry=1e3", 400, nullptr},
        {"/cdn/mobile-content/clip.mp4?expiry=86401", 400, nullptr},
        {"/cdn/mobile-content/clip.mp4?expiry=99999999999999999999", 400, nullptr},
        {"/cdn/mobile-content/other.mp4?expiry=600", 404, R"({"error":"No such media file."})"},
        {"/cdn/mobile-content/?expiry=600", 400,
         R"({"errors":{"children":{"file":{"errors":["This file name is not allowed."]},"expiry":{}}}})"},
    };
    for (const auto& c : cases) {
        HttpAnswer answer = Get(c.path, key_);
        EXPECT_EQ(answer.status, c.status) << c.path;
        if (c.answer) {
            EXPECT_EQ(answer.body, c.answer) << c.path;
        }
    }
}

TEST_F(ServerContentRoutes, Media_AddressStopsWorkingWhenItExpires) {
    std::string url = SignedUrl("clip.mp4", 60);
    // The address expires at the start time plus 60, so it works at plus 59 and is refused at
    // exactly plus 60.
    now_ += 59;
    EXPECT_EQ(client_->Send("GET", url).status, 200);
    now_ += 1;
    HttpAnswer expired = client_->Send("GET", url);
    EXPECT_EQ(expired.status, 403);
    EXPECT_EQ(expired.body, R"({"error":"This address is not valid or has expired."})");
}

TEST_F(ServerContentRoutes, Media_TamperedAddressesAreRefused) {
    // The second file has to exist, so that a refusal comes from the signature and not from a
    // missing file.
    WriteMedia("other.mp4", "secret");
    std::string url = SignedUrl("clip.mp4");
    // Works on a copy, so each variant differs from the good address in one place. The text to
    // replace must occur in it, or replace throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = url;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    // "signature=" is 10 characters long, so this leaves just the hex digits.
    std::string signature = url.substr(url.find("signature=") + 10);
    std::string flipped = signature;
    // Swaps the first digit for a different one. The result is still 64 hex digits, so it is wrong
    // in value and not in form.
    flipped[0] = flipped[0] == '0' ? '1' : '0';
    std::string later = std::to_string(now_ + 601);
    // In order: another file, a later expiry, a wrong digit, 63 digits, no signature, and no
    // parameters at all. Each must get the same answer, whichever check refused it.
    std::string tampered[] = {
        replaced("clip.mp4", "other.mp4"),
        replaced("expires=" + std::to_string(now_ + 600), "expires=" + later),
        replaced(signature, flipped),
        replaced(signature, signature.substr(0, 63)),
        replaced("&signature=" + signature, ""),
        server_.BaseUrl() + "/media/clip.mp4",
    };
    for (const auto& address : tampered) {
        HttpAnswer answer = client_->Send("GET", address);
        EXPECT_EQ(answer.status, 403) << address;
        EXPECT_EQ(answer.body, R"({"error":"This address is not valid or has expired."})")
            << address;
    }
}

// The signer loads the key file that the server itself uses, so the signatures below are genuine.
// That is why 400 is expected here and not the 403 of a bad signature.
TEST_F(ServerContentRoutes, PathTraversal_IsRefusedBeforeAnyFileIsOpened) {
    // Even a correct signature over a name outside the safe set is refused.
    UrlSigner signer(UrlSigner::LoadOrCreateKey(folder_ / "signing.key"));
    std::int64_t expires = now_ + 600;
    // The names mix plain and percent-encoded forms: "%2e%2e/" decodes to "../", and "%00" puts a
    // zero byte inside the name. "clip..mp4" leaves no folder, yet its double dot is refused too.
    const char* names[] = {"../signing.key",
                           "..%2Fsigning.key",
                           "%2e%2e/signing.key",
                           "sub/../../signing.key",
                           "%2Fetc%2Fpasswd",
                           ".hidden",
                           "a%20b.mp4",
                           "clip.mp4%00.txt",
                           "a\\b",
                           "clip..mp4"};
    for (const char* name : names) {
        HttpAnswer content = Get(std::string("/cdn/mobile-content/") + name + "?expiry=600", key_);
        EXPECT_EQ(content.status, 400) << name;
        EXPECT_THAT(content.body, ::testing::HasSubstr("This file name is not allowed.")) << name;

        // The signature covers the decoded path while the encoded one is sent: "..%2Fsigning.key"
        // is signed as "/media/../signing.key". The false argument leaves plus signs as they are.
        std::string decoded = httplib::detail::decode_url(name, false);
        std::string media = std::string("/media/") + name + "?expires=" + std::to_string(expires) +
                            "&signature=" + signer.Sign("/media/" + decoded, expires);
        HttpAnswer served = client_->Send("GET", media);
        EXPECT_EQ(served.status, 400) << name;
        EXPECT_EQ(served.body, R"({"error":"This file name is not allowed."})") << name;
    }
}

TEST_F(ServerContentRoutes, Range_RequestsAnswerPartialContent) {
    std::string url = SignedUrl("clip.mp4");
    // Both ends of a range count, so 2-5 is four bytes. A missing start means the last bytes, so
    // -3 gives offsets 7 to 9, and an end past the file is cut back to 9.
    struct Case {
        const char* range;
        int status;
        const char* body;
        const char* contentRange;
    } cases[] = {
        {"bytes=2-5", 206, "2345", "bytes 2-5/10"}, {"bytes=7-", 206, "789", "bytes 7-9/10"},
        {"bytes=-3", 206, "789", "bytes 7-9/10"},   {"bytes=0-0", 206, "0", "bytes 0-0/10"},
        {"bytes=8-100", 206, "89", "bytes 8-9/10"},
        // Malformed or several ranges are ignored: the whole file.
        {"bytes=abc", 200, "0123456789", ""},       {"bytes=5-3", 200, "0123456789", ""},
        {"bytes=0-1,4-5", 200, "0123456789", ""},   {"lines=1-2", 200, "0123456789", ""},
    };
    for (const auto& c : cases) {
        HttpAnswer answer = client_->Send("GET", url, {}, {std::string("Range: ") + c.range});
        EXPECT_EQ(answer.status, c.status) << c.range;
        EXPECT_EQ(answer.body, c.body) << c.range;
        // Looking up an absent header creates an empty entry, so "" stands for no Content-Range.
        EXPECT_EQ(answer.headers["content-range"], c.contentRange) << c.range;
    }
    // A well-formed range that starts beyond the ten bytes is refused, unlike a malformed one, and
    // the header reports the size.
    HttpAnswer outside = client_->Send("GET", url, {}, {"Range: bytes=50-60"});
    EXPECT_EQ(outside.status, 416);
    EXPECT_EQ(outside.headers["content-range"], "bytes */10");
    EXPECT_EQ(outside.body, R"({"error":"The requested range is not available."})");

    // A range never cuts into an error answer.
    HttpAnswer refused =
        client_->Send("GET", server_.BaseUrl() + "/media/clip.mp4", {}, {"Range: bytes=0-1"});
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.body, R"({"error":"This address is not valid or has expired."})");
}

TEST_F(ServerContentRoutes, Playlist_SegmentAddressesCarryTheirOwnSignature) {
    // The playlist mixes two segments beside it, a path that climbs out of its folder, an absolute
    // address on another host, and an address held inside a tag.
    WriteMedia(
        "hls/show.m3u8",
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:1.0,\nshow_000.ts\n"
        "#EXTINF:1.0,\nshow_001.ts\n#EXTINF:1.0,\n../signing.key\n#EXTINF:1.0,\nhttp://cdn.invalid/"
        "x.ts\n"
        "#EXT-X-ENDLIST\n");
    WriteMedia("hls/show_000.ts", "first");
    WriteMedia("hls/show_001.ts", "second");
    std::string url = SignedUrl("hls/show.m3u8");
    HttpAnswer playlist = client_->Send("GET", url);
    ASSERT_EQ(playlist.status, 200);
    EXPECT_EQ(playlist.headers["content-type"], "application/vnd.apple.mpegurl");

    std::vector<std::string> segments;
    std::istringstream lines(playlist.body);
    // Lines that start with '#' are tags, so the address inside EXT-X-MAP is not collected here
    // and is checked separately below.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') segments.push_back(line);
    // Four entries went in and three come out: the climbing path is dropped, and the absolute
    // address stays unchanged.
    ASSERT_EQ(segments.size(), 3u) << playlist.body;
    // The segments carry the same expiry time as the playlist's own address.
    std::string expires = "?expires=" + std::to_string(now_ + 600) + "&signature=";
    EXPECT_THAT(playlist.body,
                ::testing::HasSubstr("#EXT-X-MAP:URI=\"/media/hls/init.mp4" + expires));
    EXPECT_THAT(playlist.body, ::testing::Not(::testing::HasSubstr("signing.key")));
    EXPECT_EQ(segments[2], "http://cdn.invalid/x.ts");
    EXPECT_THAT(segments[0], ::testing::StartsWith("/media/hls/show_000.ts" + expires));
    EXPECT_THAT(segments[1], ::testing::StartsWith("/media/hls/show_001.ts" + expires));
    EXPECT_EQ(client_->Send("GET", segments[0]).body, "first");
    EXPECT_EQ(client_->Send("GET", segments[1]).body, "second");
    // 'x' is not a hex digit, so this changes the signature whatever its last digit was.
    EXPECT_EQ(client_->Send("GET", segments[1].substr(0, segments[1].size() - 1) + "x").status,
              403);
}

TEST_F(ServerContentRoutes, SigningKey_IsOwnerOnlyAndKeptAcrossRestarts) {
    auto permissions = std::filesystem::status(folder_ / "signing.key").permissions();
    EXPECT_EQ(permissions,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::filesystem::file_size(folder_ / "signing.key"), 32u);
    std::string url = SignedUrl("clip.mp4");
    // Drops the scheme, host and port, so the address still reaches the server if the restart
    // changes its port.
    std::string path = url.substr(server_.BaseUrl().size());
    Restart([](ServerConfig&) {});
    // The old signature is accepted only if the restarted server loaded the same key instead of
    // making a new one.
    EXPECT_EQ(client_->Send("GET", path).body, "0123456789");
}

TEST_F(ServerContentRoutes, ForcedUpgradeMarkerAnswersGone) {
    // The key, file and expiry are all valid, so the marker alone causes the 410; the same request
    // without it succeeds below.
    HttpAnswer answer = Get("/cdn/mobile-content/clip.mp4?expiry=1&gone=1", key_);
    EXPECT_EQ(answer.status, 410);
    EXPECT_EQ(answer.body, R"({"error":"Please update the app to continue."})");
    EXPECT_EQ(Get("/cdn/mobile-content/clip.mp4?expiry=1", key_).status, 200);
}

}  // namespace
}  // namespace tidewander::server::test
