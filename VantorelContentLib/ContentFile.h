#pragma once
// A file opened by descriptor for positioned reads and writes, with the durability steps
// (data sync, directory sync) that crash safety needs. Failures throw ContentIOError.
#include <compare>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace VantorelContentLib {

// An input/output failure on one file. what() is "<path>: <reason>"; Reason() is the text a
// report shows beside the path it already names.
class ContentIOError : public std::runtime_error {
public:
    ContentIOError(const std::string& path, const std::string& reason, int errorNumber);
    const std::string& Reason() const { return reason_; }
    int ErrorNumber() const { return errorNumber_; }

private:
    std::string reason_;
    int errorNumber_;
};

// Which file a name reaches: two names of one file (links) have the same identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

class ContentFile {
public:
    enum class Mode { Read, ReadWrite, CreateNew };

    // writeThrough: every write reaches the disk before it returns (while syncs are on).
    // Anything but a regular file is refused without waiting on it (a FIFO, a device).
    static ContentFile Open(const std::string& path, Mode mode, bool writeThrough = false);

    ContentFile(ContentFile&& other) noexcept;
    ContentFile& operator=(ContentFile&& other) noexcept;
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;
    ~ContentFile();

    const std::string& Path() const { return path_; }
    std::uint64_t Size() const;

    // Reads until `out` is full or the file ends; returns the number of bytes read.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // Reads exactly out.size() bytes or fails.
    void ReadExactlyAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    void SetSize(std::uint64_t size);
    void SyncData();
    void Close();

    FileIdentity Identity() const;

    // An exclusive advisory lock, held until the file is closed or the process ends. False when
    // another open file holds it.
    bool TryLock();
    // The same lock, waiting while another open file holds it.
    void Lock();
    // Whether `path` still names this open file.
    bool IsAt(const std::string& path) const;

    static void Remove(const std::string& path);
    static void SyncDirectoryOf(const std::string& path);

    // Durability syncs on (the default) or off. Off is for benchmarks only: without the syncs
    // an interrupted operation is still recovered after a process crash, not after power loss.
    static void SetSyncEnabled(bool enabled);
    static bool SyncEnabled();

private:
    ContentFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
    [[noreturn]] void Fail(const char* what, int errorNumber) const;

    int descriptor_ = -1;
    std::string path_;
};

}  // namespace VantorelContentLib
