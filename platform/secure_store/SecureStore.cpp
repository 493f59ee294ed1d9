#include "platform/secure_store.h"

#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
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

// How a written file takes its place.
enum class Placement {
    Replace,     // over whatever is there
    CreateOnly,  // only where nothing is; EEXIST otherwise
};

// Temporary files of writes to `path` are "<path>.tmp-" and a unique ending.
std::string TemporaryPrefix(const std::filesystem::path& path) { return path.string() + ".tmp-"; }

// A new temporary file for `path`, readable by this user only and locked while it is written,
// so that a store starting meanwhile tells it from one a killed writer left behind; -1 on failure.
int CreateTemporary(const std::filesystem::path& path, std::string& name) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        name = TemporaryPrefix(path) + "XXXXXX";
        int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (flock(fd, LOCK_EX) != 0) return fd;  // a file system without locks: go on unlocked
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
        close(fd);  // removed as stale between its creation and the lock
    }
    return -1;
}

// Writes `bytes` to a temporary file of a name no other writer uses, then moves it to `path`
// in one step, so a reader sees the old file or the new one, never a part of either, and two
// writers never share a file. 0 or the errno of the failure.
int PlaceFile(const std::filesystem::path& path, const Bytes& bytes, Placement placement) {
    std::string temporary;
    int fd = CreateTemporary(path, temporary);
    if (fd < 0) return errno ? errno : EIO;
    int error = fchmod(fd, 0600) == 0 ? 0 : errno;
    for (size_t done = 0; !error && done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else error = n < 0 ? errno : EIO;
    }
    if (!error && fsync(fd) != 0) error = errno;
    if (!error) {
        if (placement == Placement::Replace) {
            if (std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
        } else if (link(temporary.c_str(), path.c_str()) != 0) {
            error = errno;
        }
    }
    if (error || placement == Placement::CreateOnly) unlink(temporary.c_str());
    close(fd);
    if (error) return error;
    int folder = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return 0;
}

// Removes the temporary files of writes to `path` that no writer holds any more.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path.filename());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0 && errno == ELOOP) {
            unlink(entry.path().c_str());
            continue;
        }
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(entry.path().c_str());
        close(fd);
    }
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

// Holds an exclusive lock on `path` (created if need be) while it lives; without the file
// (a folder that cannot be written) nothing is locked, and the write that follows fails.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& path)
        : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

}  // namespace

SecureStore::SecureStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (sodium_init() < 0) {
        engine::Log::Error("Secure store unavailable: libsodium could not start");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    for (const char* name : {kKeyFileName, kStoreFileName}) RemoveStaleTemporaries(folder_ / name);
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

bool SecureStore::Set(std::string_view key, std::string_view value) { return Update(key, value); }

bool SecureStore::Delete(std::string_view key) { return Update(key, std::nullopt); }

bool SecureStore::Update(std::string_view key, std::optional<std::string_view> value) {
    if (!usable_) return false;
    // Programs sharing the folder take turns, each changing the file as the last one left it,
    // so that no one's values are lost to another's older copy.
    FolderLock lock(folder_ / kLockFileName);
    const auto onDisk = ReadValues();
    Values next = onDisk.value_or(values_);
    const auto it = next.find(key);
    const bool unchanged = value ? it != next.end() && it->second == *value : it == next.end();
    // A file that could not be opened is replaced even so.
    if (!unchanged || !onDisk) {
        if (value) next.insert_or_assign(std::string(key), std::string(*value));
        else if (it != next.end()) next.erase(it);
        if (!Save(next)) return false;
    }
    Keep(std::move(next));
    return true;
}

void SecureStore::Keep(Values values) {
    for (auto& [key, old] : values_) sodium_memzero(old.data(), old.size());
    values_ = std::move(values);
}

bool SecureStore::LoadKey() {
    const auto path = folder_ / kKeyFileName;
    // Two programs starting at once on a folder without a key must end up with the same key:
    // the first one's is placed, and the other reads it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto bytes = ReadFile(path);
        if (bytes && bytes->size() == key_.size()) {
            std::copy(bytes->begin(), bytes->end(), key_.begin());
            sodium_memzero(bytes->data(), bytes->size());
            return true;
        }
        if (bytes)
            engine::Log::Warning("Secure store key file {} is damaged; starting with a new key",
                                 path.string());
        crypto_secretbox_keygen(key_.data());
        Bytes key(key_.begin(), key_.end());
        int error = PlaceFile(path, key, bytes ? Placement::Replace : Placement::CreateOnly);
        sodium_memzero(key.data(), key.size());
        if (error == 0) return true;
        if (error != EEXIST) break;
    }
    engine::Log::Error("Secure store unavailable: could not write its key file {}", path.string());
    return false;
}

void SecureStore::LoadValues() {
    if (auto values = ReadValues()) {
        values_ = std::move(*values);
        return;
    }
    engine::Log::Warning(
        "Secure store {} could not be opened (wrong key or damaged file); it reads as empty",
        (folder_ / kStoreFileName).string());
}

std::optional<SecureStore::Values> SecureStore::ReadValues() const {
    auto sealed = ReadFile(folder_ / kStoreFileName);
    if (!sealed) return Values{};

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
    if (!opened) return std::nullopt;
    return values;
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
    if (PlaceFile(path, sealed, Placement::Replace) == 0) return true;
    engine::Log::Error("Secure store {} could not be written", path.string());
    return false;
}

}  // namespace platform
