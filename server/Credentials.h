#pragma once
// The account secrets: Argon2id password hashes, random access tokens (kept only as hashes)
// and six-digit codes (kept only as hashes keyed with the server's secret).
#include <semaphore>
#include <string>
#include <string_view>

namespace tidewander::server {

class Credentials {
public:
    // `opsLimit`/`memLimit` are the Argon2id cost; tests pass the library minimums. At most
    // `hashesAtOnce` password hashes or checks run together (each holds `memLimit` bytes);
    // the others wait their turn.
    Credentials(std::string codeKey, unsigned long long opsLimit, size_t memLimit,
                size_t hashesAtOnce);

    std::string HashPassword(std::string_view password) const;
    bool VerifyPassword(std::string_view password, const std::string& hash) const;

    // A fresh token as the client sees it (hex of 32 random bytes).
    static std::string NewToken();
    static std::string HashToken(std::string_view token);

    static std::string NewCode();
    std::string HashCode(std::string_view code) const;

private:
    std::string codeKey_;
    unsigned long long opsLimit_;
    size_t memLimit_;
    mutable std::counting_semaphore<> hashing_;
};

}  // namespace tidewander::server
