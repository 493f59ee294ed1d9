/*
 * Loads or creates a 32-byte secret, signs a path together with its expiry time, and checks such
 * signatures. Sign and Verify build their message through one helper, so both hash the same bytes.
 * LoadOrCreateKey also initialises libsodium and returns a key of the length that the constructor
 * insists on.
 */
#include "server/UrlSigner.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tidewander::server {
namespace {
constexpr size_t kKeyBytes = crypto_auth_hmacsha256_KEYBYTES;

// The newline marks where the path ends: without it, /a1 with expiry 23 and /a with expiry 123
// would both give /a123.
std::string SignedMessage(std::string_view path, std::int64_t expiresAt) {
    return fmt::format("{}\n{}", path, expiresAt);
}
}  // namespace

UrlSigner::UrlSigner(std::string key) : key_(std::move(key)) {
    if (key_.size() != kKeyBytes) throw std::invalid_argument("the signing key must be 32 bytes");
}

std::string UrlSigner::LoadOrCreateKey(const std::filesystem::path& file) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    // O_EXCL makes the open fail when the file exists, so a stored key is not overwritten; a new
    // key would void the addresses signed with the old one. After a failed open the code tries to
    // read the file instead.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        std::string key(kKeyBytes, '\0');
        randombytes_buf(key.data(), key.size());
        bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
        ::close(fd);
        if (!written) throw std::runtime_error("cannot write the signing key " + file.string());
        return key;
    }
    std::ifstream in(file, std::ios::binary);
    std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        throw std::runtime_error("cannot read the signing key " + file.string());
    if (key.size() != kKeyBytes)
        throw std::runtime_error("the signing key " + file.string() + " is not 32 bytes");
    return key;
}

std::string UrlSigner::Sign(std::string_view path, std::int64_t expiresAt) const {
    std::string message = SignedMessage(path, expiresAt);
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(message.data()),
                           message.size(), reinterpret_cast<const unsigned char*>(key_.data()));
    char hex[sizeof mac * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

bool UrlSigner::Verify(std::string_view path, std::int64_t expiresAt,
                       std::string_view signature) const {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    size_t length = 0;
    // The 32-byte code takes 64 hex digits, so another length is turned away before decoding.
    if (signature.size() != sizeof mac * 2) return false;
    if (sodium_hex2bin(mac, sizeof mac, signature.data(), signature.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != sizeof mac)
        return false;
    std::string message = SignedMessage(path, expiresAt);
    // The comparison takes constant time. No clock is read here, so a true result does not say
    // that expiresAt is still ahead.
    return crypto_auth_hmacsha256_verify(
               mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
               reinterpret_cast<const unsigned char*>(key_.data())) == 0;
}

}  // namespace tidewander::server
