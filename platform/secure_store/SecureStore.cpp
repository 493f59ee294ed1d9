#include "platform/secure_store.h"

#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {
namespace {

static_assert(crypto_secretbox_KEYBYTES == 32);

// Store file: magic, nonce, then the sealed payload. The payload is a run of entries, each a
// 32-bit little-endian key length, the key, a 32-bit value length and the value.
constexpr std::string_view kMagic = "TWSS1";

using Bytes = std::vector<unsigned char>;

std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a sibling file readable by this user only, then renames it over `path`, so a reader
// sees the old file or the new one, never a part of either.
bool ReplaceFile(const std::filesystem::path& path, const Bytes& bytes) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool written = fchmod(fd, 0600) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        if (written) done += static_cast<size_t>(n);
    }
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    int folder = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void AppendText(Bytes& out, std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(length >> shift));
    out.insert(out.end(), text.begin(), text.end());
}

bool ReadText(const Bytes& in, size_t& at, std::string& text) {
    if (in.size() - at < 4) return false;
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    at += 4;
    if (in.size() - at < length) return false;
    text.assign(reinterpret_cast<const char*>(in.data() + at), length);
    at += length;
    return true;
}

}  // namespace

SecureStore::SecureStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (sodium_init() < 0) {
        engine::Log::Error("Secure store unavailable: libsodium could not start");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    usable_ = LoadKey();
    if (usable_) LoadValues();
}

SecureStore::~SecureStore() {
    sodium_memzero(key_.data(), key_.size());
    for (auto& [key, value] : values_) sodium_memzero(value.data(), value.size());
}

std::optional<std::string> SecureStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool SecureStore::Set(std::string_view key, std::string_view value) {
    Values next = values_;
    next.insert_or_assign(std::string(key), std::string(value));
    return Replace(std::move(next));
}

bool SecureStore::Delete(std::string_view key) {
    if (!values_.contains(key)) return true;
    Values next = values_;
    next.erase(std::string(key));
    return Replace(std::move(next));
}

bool SecureStore::Replace(Values next) {
    if (!Save(next)) return false;
    values_ = std::move(next);
    return true;
}

bool SecureStore::LoadKey() {
    const auto path = folder_ / kKeyFileName;
    if (auto bytes = ReadFile(path)) {
        if (bytes->size() == key_.size()) {
            std::copy(bytes->begin(), bytes->end(), key_.begin());
            sodium_memzero(bytes->data(), bytes->size());
            return true;
        }
        engine::Log::Warning("Secure store key file {} is damaged; starting with a new key",
                             path.string());
    }
    crypto_secretbox_keygen(key_.data());
    if (ReplaceFile(path, Bytes(key_.begin(), key_.end()))) return true;
    engine::Log::Error("Secure store unavailable: could not write its key file {}", path.string());
    return false;
}

void SecureStore::LoadValues() {
    const auto path = folder_ / kStoreFileName;
    auto sealed = ReadFile(path);
    if (!sealed) return;

    constexpr size_t kHeader = kMagic.size() + crypto_secretbox_NONCEBYTES;
    const bool framed = sealed->size() >= kHeader + crypto_secretbox_MACBYTES &&
                        std::equal(kMagic.begin(), kMagic.end(), sealed->begin());
    Bytes payload(framed ? sealed->size() - kHeader - crypto_secretbox_MACBYTES : 0);
    bool opened = framed && crypto_secretbox_open_easy(
                                payload.data(), sealed->data() + kHeader, sealed->size() - kHeader,
                                sealed->data() + kMagic.size(), key_.data()) == 0;
    Values values;
    for (size_t at = 0; opened && at < payload.size();) {
        std::string key, value;
        opened = ReadText(payload, at, key) && ReadText(payload, at, value);
        if (opened) values.insert_or_assign(std::move(key), std::move(value));
    }
    sodium_memzero(payload.data(), payload.size());
    if (!opened) {
        engine::Log::Warning(
            "Secure store {} could not be opened (wrong key or damaged file); it reads as empty",
            path.string());
        return;
    }
    values_ = std::move(values);
}

bool SecureStore::Save(const Values& values) {
    if (!usable_) return false;
    Bytes payload;
    for (const auto& [key, value] : values) {
        AppendText(payload, key);
        AppendText(payload, value);
    }
    Bytes sealed(kMagic.begin(), kMagic.end());
    sealed.resize(kMagic.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                  payload.size());
    unsigned char* nonce = sealed.data() + kMagic.size();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, payload.data(), payload.size(),
                          nonce, key_.data());
    sodium_memzero(payload.data(), payload.size());

    const auto path = folder_ / kStoreFileName;
    if (ReplaceFile(path, sealed)) return true;
    engine::Log::Error("Secure store {} could not be written", path.string());
    return false;
}

}  // namespace platform
