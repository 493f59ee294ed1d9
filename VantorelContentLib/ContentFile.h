#pragma once
// A file opened by descriptor for positioned reads and writes, with the durability steps
// (data sync, directory sync) that crash safety needs. Failures throw ContentIOError.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace VantorelContentLib {

class ContentIOError : public std::runtime_error {
public:
    ContentIOError(const std::string& what, int errorNumber);
    int ErrorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

class ContentFile {
public:
    enum class Mode { Read, ReadWrite, CreateNew };

    // writeThrough: every write reaches the disk before it returns (while syncs are on).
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

    // An exclusive advisory lock, held until the file is closed or the process ends. False when
    // another open file holds it.
    bool TryLock();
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
