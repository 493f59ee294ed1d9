/*
 * Produces and checks the secrets of an account through libsodium. Passwords go through a
 * deliberately slow, memory-hungry hash whose concurrency a semaphore limits, while tokens and
 * codes use fast hashes that give the same output each time and so can be compared directly.
 */
#include "server/Credentials.h"

#include <sodium.h>

#include <fmt/format.h>

#include <algorithm>

#include <stdexcept>

namespace tidewander::server {

namespace {
// Holds one of the semaphore's slots for a scope.
class Slot {
public:
    explicit Slot(std::counting_semaphore<>& semaphore) : semaphore_(semaphore) {
        semaphore_.acquire();
    }
    // Releasing in the destructor returns the slot even when hashing throws.
    ~Slot() { semaphore_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<>& semaphore_;
};
}  // namespace

Credentials::Credentials(std::string codeKey, unsigned long long opsLimit, size_t memLimit,
                         size_t hashesAtOnce)
    : codeKey_(std::move(codeKey)),
      opsLimit_(opsLimit),
      memLimit_(memLimit),
      hashing_(static_cast<std::ptrdiff_t>(std::max<size_t>(1, hashesAtOnce))) {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    if (opsLimit_ < crypto_pwhash_OPSLIMIT_MIN || memLimit_ < crypto_pwhash_MEMLIMIT_MIN)
        throw std::runtime_error("the password hashing cost is below libsodium's minimum");
}

std::string Credentials::HashPassword(std::string_view password) const {
    char hash[crypto_pwhash_STRBYTES];
    Slot slot(hashing_);
    if (crypto_pwhash_str(hash, password.data(), password.size(), opsLimit_, memLimit_) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The text contains its own salt and cost, so hashing one password twice gives different
    // strings, and older hashes still verify after the limits change.
    return hash;
}

bool Credentials::VerifyPassword(std::string_view password, const std::string& hash) const {
    Slot slot(hashing_);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string Credentials::NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // Two hex digits for each byte plus the terminating zero: 32 * 2 + 1 = 65.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

std::string Credentials::HashToken(std::string_view token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // The digest is raw bytes and may contain zeros, so the length is passed explicitly.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Credentials::NewCode() {
    // randombytes_uniform draws evenly from 0 to 999999, and the padding keeps six digits: 42
    // becomes "000042".
    return fmt::format("{:06}", randombytes_uniform(1000000));
}

std::string Credentials::HashCode(std::string_view code) const {
    unsigned char digest[crypto_generichash_BYTES];
    // With only a million possible codes a plain hash could be reversed by trying them all; the
    // key prevents that for anyone who lacks it.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(code.data()),
                       code.size(), reinterpret_cast<const unsigned char*>(codeKey_.data()),
                       codeKey_.size());
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

}  // namespace tidewander::server
