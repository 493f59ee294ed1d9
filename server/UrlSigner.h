#pragma once
// Signs media addresses: an HMAC-SHA256 over the path and the expiry time, keyed with the
// server's secret, which lives in a 0600 key file created on first start.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tidewander::server {

class UrlSigner {
public:
    explicit UrlSigner(std::string key);

    // Reads the 32-byte key, or creates it (owner read/write only) when the file is missing.
    static std::string LoadOrCreateKey(const std::filesystem::path& file);

    // Lower-case hex of the signature of `path` valid until `expiresAt` (seconds since the epoch).
    std::string Sign(std::string_view path, std::int64_t expiresAt) const;
    bool Verify(std::string_view path, std::int64_t expiresAt, std::string_view signature) const;

    const std::string& Key() const { return key_; }

private:
    std::string key_;
};

}  // namespace tidewander::server
