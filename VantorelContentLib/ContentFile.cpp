/*
 * Wraps one POSIX file descriptor in an owner that can be moved but not copied, and reports
 * failures as exceptions carrying the path and errno. A file enters through Open, which admits
 * regular files only; reads and writes then name their own offset, so calls share no file
 * position. Steps that change a file or make it durable ask for an injected fault before their
 * system call. One process-wide switch, syncEnabled, governs write-through at open, data syncs and
 * directory syncs.
 */
#include "VantorelContentLib/ContentFile.h"

#include "VantorelContentLib/FileFaults.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VantorelContentLib {

namespace {
std::atomic<bool> syncEnabled{true};

// Applies an injected fault for `step`; returns normally when the step should go ahead, and
// whether a write should be torn.
bool CheckFault(FileStep step, const std::string& path, int errorNumber) {
    switch (FileFaults::Check(step, path)) {
        case FaultAction::Proceed: return false;
        case FaultAction::Fail: throw ContentIOError(path, std::strerror(errorNumber), errorNumber);
        case FaultAction::Crash: throw SimulatedCrash();
        // Only a Write step can be torn; at any other step this yields false and the step runs in
        // full.
        case FaultAction::TornCrash: return step == FileStep::Write;
    }
    return false;
}
}  // namespace

ContentIOError::ContentIOError(const std::string& path, const std::string& reason, int errorNumber)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason), reason_(reason), errorNumber_(errorNumber) {}

ContentFile ContentFile::Open(const std::string& path, Mode mode, bool writeThrough) {
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::Read: flags |= O_RDONLY; break;
        case Mode::ReadWrite: flags |= O_RDWR; break;
        case Mode::CreateNew:
            CheckFault(FileStep::Create, path, EIO);
            // O_EXCL fails the open when the name already exists, so CreateNew cannot take over
            // another file.
            flags |= O_RDWR | O_CREAT | O_EXCL;
            break;
    }
    // The switch is read once per open: changing it later leaves this descriptor's write-through
    // as it was.
    if (writeThrough && syncEnabled) flags |= O_DSYNC;
    // Non-blocking for the open alone: opening a FIFO would otherwise wait for a writer.
    int descriptor = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    if (descriptor < 0) {
        // errno is copied first because building the message may overwrite it.
        int err = errno;
        throw ContentIOError(path, fmt::format("cannot open: {}", std::strerror(err)), err);
    }
    // Ownership passes to the object before the checks below, so a throw from any of them closes
    // the descriptor.
    ContentFile file(descriptor, path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) file.Fail("cannot inspect", errno);
    if (!S_ISREG(info.st_mode)) throw ContentIOError(path, "not a regular file", EINVAL);
    // Only O_NONBLOCK is cleared; the other status flags, O_DSYNC among them, are written back as
    // read.
    int status = ::fcntl(descriptor, F_GETFL);
    if (status < 0 || ::fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0) file.Fail("cannot set up", errno);
    return file;
}

ContentFile::ContentFile(ContentFile&& other) noexcept
    : descriptor_(other.descriptor_), path_(std::move(other.path_)) {
    // -1 marks an object without a descriptor, which keeps the moved-from destructor from closing
    // the new owner's file.
    other.descriptor_ = -1;
}

ContentFile& ContentFile::operator=(ContentFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = other.descriptor_;
        path_ = std::move(other.path_);
        other.descriptor_ = -1;
    }
    return *this;
}

ContentFile::~ContentFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void ContentFile::Fail(const char* what, int errorNumber) const {
    throw ContentIOError(path_, fmt::format("{}: {}", what, std::strerror(errorNumber)), errorNumber);
}

std::uint64_t ContentFile::Size() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) Fail("cannot read the length of", errno);
    return static_cast<std::uint64_t>(info.st_size);
}

std::size_t ContentFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::pread(descriptor_, out.data() + done, out.size() - done,
                            static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", errno);
        }
        // Zero bytes means end of file, so the caller gets a short count rather than an error.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void ContentFile::ReadExactlyAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (ReadAt(offset, out) != out.size()) Fail("unexpected end of", EIO);
}

void ContentFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (CheckFault(FileStep::Write, path_, ENOSPC)) {
        // The cut is a sector boundary of the file, not of the buffer. Offset 1000 with 3000
        // bytes: the midpoint 2500 rounds down to 2048, so 1048 bytes are written. Offset 100 with
        // 200 bytes: 200 rounds down to 0, which is before the offset, so nothing is.
        std::uint64_t tornEnd = (offset + bytes.size() / 2) / 512 * 512;
        auto half = bytes.first(tornEnd > offset ? tornEnd - offset : 0);
        if (::pwrite(descriptor_, half.data(), half.size(), static_cast<off_t>(offset)) < 0) Fail("cannot write", errno);
        throw SimulatedCrash();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0) {
            // A signal before any byte was written repeats the same range; a short write continues
            // after the bytes already done.
            if (errno == EINTR) continue;
            Fail("cannot write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void ContentFile::SetSize(std::uint64_t size) {
    CheckFault(FileStep::SetSize, path_, EIO);
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) Fail("cannot set the length of", errno);
}

void ContentFile::SyncData() {
    // With syncs off this returns before the fault check, so a hook sees no Sync step either.
    if (!syncEnabled) return;
    CheckFault(FileStep::Sync, path_, EIO);
    if (::fdatasync(descriptor_) != 0) Fail("cannot sync", errno);
}

FileIdentity ContentFile::Identity() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) Fail("cannot inspect", errno);
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

void ContentFile::Lock() {
    // flock ties the lock to the open file, not the process: two Opens of one file contend even
    // within a process.
    while (::flock(descriptor_, LOCK_EX) != 0)
        if (errno != EINTR) Fail("cannot lock", errno);
}

bool ContentFile::TryLock() {
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    Fail("cannot lock", errno);
}

bool ContentFile::IsAt(const std::string& path) const {
    struct stat open {}, named {};
    if (::fstat(descriptor_, &open) != 0) Fail("cannot inspect", errno);
    // stat follows symbolic links, and any failure to reach the name counts as no match rather
    // than an error.
    if (::stat(path.c_str(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void ContentFile::Close() {
    if (descriptor_ < 0) return;
    int result = ::close(descriptor_);
    // Cleared before the result is checked, so the destructor does not close the same number again
    // after a failure.
    descriptor_ = -1;
    if (result != 0) Fail("cannot close", errno);
}

void ContentFile::Remove(const std::string& path) {
    CheckFault(FileStep::Remove, path, EIO);
    // A name that is already gone counts as removed, so repeating a removal succeeds.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        int err = errno;
        throw ContentIOError(path, fmt::format("cannot remove: {}", std::strerror(err)), err);
    }
}

void ContentFile::SyncDirectoryOf(const std::string& path) {
    if (!syncEnabled) return;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare "clip.mp4" has no parent and syncs "."; "media/clip.mp4" syncs "media".
    const std::string directory = parent.empty() ? std::string(1, '.') : parent.string();
    CheckFault(FileStep::Sync, directory, EIO);
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        int err = errno;
        if (descriptor >= 0) ::close(descriptor);
        throw ContentIOError(directory, fmt::format("cannot sync the folder: {}", std::strerror(err)), err);
    }
    ::close(descriptor);
}

void ContentFile::SetSyncEnabled(bool enabled) { syncEnabled = enabled; }
bool ContentFile::SyncEnabled() { return syncEnabled; }

}  // namespace VantorelContentLib
