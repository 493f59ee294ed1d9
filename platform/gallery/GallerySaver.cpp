/*
 * Saves images as PNG files on one worker thread. SaveImageToGallery settles the permission and
 * queues a job; Work takes jobs in order, has Write put each on disk, and posts the outcome to the
 * main thread. The mutex guards the queue and the busy and stopping flags, and is released during
 * a write so that callers can go on queueing. Completions hold a weak pointer to alive_, which
 * expires with the saver, so onDone is skipped after that.
 */
#include "platform/gallery.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Settings.h"
#include "platform/engine/render/ImageEncoding.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// A plain file or folder name: no separators, nothing that climbs.
bool IsPlainName(std::string_view name) {
    // A NUL is refused because the system calls take C strings and would end the name there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Reads errno, so it has to run before another system call can overwrite it.
std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// "photo.png" as "photo (n).png".
std::string Numbered(const std::string& name, int n) {
    if (n <= 1) return name;
    const auto dot = name.rfind('.');
    // Only the last dot splits the name, and a leading dot does not count: "a.tar.gz" becomes
    // "a.tar (2).gz" and ".photo" becomes ".photo (2)".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    return stem + " (" + std::to_string(n) + ")" + extension;
}

}  // namespace

std::string_view GalleryPermissionName(GalleryPermission permission) {
    switch (permission) {
        case GalleryPermission::Denied: return "Denied";
        case GalleryPermission::Granted: return "Granted";
        case GalleryPermission::ShouldAsk: return "ShouldAsk";
    }
    return "Denied";
}

// The worker is the last member declared, so the mutex, queue and flags exist before Work starts
// using them.
GallerySaver::GallerySaver() : worker_([this] { Work(); }) {}

GallerySaver::~GallerySaver() {
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. The join then lasts until the queue is empty.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

GallerySaver& GallerySaver::Current() { return engine::Engine::Current().service<GallerySaver>(); }

GalleryPermission GallerySaver::CheckPermission() const {
    // A missing setting, or a number that is neither of the two answers, means the question is
    // still open.
    const int stored = engine::Settings::GetInt(kPermissionSetting, -1);
    if (stored == static_cast<int>(GalleryPermission::Granted)) return GalleryPermission::Granted;
    if (stored == static_cast<int>(GalleryPermission::Denied)) return GalleryPermission::Denied;
    return GalleryPermission::ShouldAsk;
}

GalleryPermission GallerySaver::RequestPermission() {
    const GalleryPermission answer = refuseRequests_ ? GalleryPermission::Denied : GalleryPermission::Granted;
    // A refusal is stored as well, so later saves return Denied without asking again until
    // RequestPermission is called directly.
    engine::Settings::SetInt(kPermissionSetting, static_cast<int>(answer));
    engine::Settings::Flush();
    return answer;
}

std::filesystem::path GallerySaver::PicturesFolder() const {
    if (!picturesFolder_.empty()) return picturesFolder_;
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the folder is Pictures under the working directory.
    return std::filesystem::path(home && *home ? home : ".") / "Pictures";
}

GalleryPermission GallerySaver::SaveImageToGallery(const engine::Texture2D& image, std::string_view album,
                                                   std::string_view fileName, GallerySaveCallback onDone) {
    GalleryPermission permission = CheckPermission();
    if (permission == GalleryPermission::ShouldAsk) permission = RequestPermission();
    if (permission != GalleryPermission::Granted) return permission;

    // The job holds its own texture object, so the caller's need not outlive this call. The folder
    // is fixed here too: a later SetPicturesFolder does not move saves already queued.
    Job job{std::make_shared<engine::Texture2D>(image), PicturesFolder() / album, std::string(fileName),
            std::move(onDone)};
    if (!IsPlainName(album) || !IsPlainName(fileName)) {
        // Reported like a failed write, in the frame.
        std::weak_ptr<bool> alive = alive_;
        engine::MainThread::Post(
            [alive, onDone = std::move(job.onDone), name = job.fileName] {
                if (alive.lock() && onDone) onDone({false, {}, "not a plain album or file name: " + name});
            },
            "The completion of the gallery save of " + job.fileName);
        // Granted speaks only of the permission here; the rejected name is reported through
        // onDone.
        return permission;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return permission;
}

void GallerySaver::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since the worker removes a job before writing it; busy_ covers
    // that time.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void GallerySaver::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tested on the queue and not on stopping_, so jobs still waiting at shutdown are written
        // first.
        if (jobs_.empty()) return;  // stopping, with everything written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        GallerySaveOutcome outcome = Write(job);
        if (job.onDone) {
            std::weak_ptr<bool> alive = alive_;
            // Posted before busy_ is cleared, so once WaitUntilIdle returns, the completions of
            // the finished saves are already waiting on the main thread.
            engine::MainThread::Post(
                [alive, onDone = std::move(job.onDone), outcome = std::move(outcome)] {
                    if (alive.lock()) onDone(outcome);
                },
                "The completion of the gallery save of " + job.fileName);
        }
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

GallerySaveOutcome GallerySaver::Write(const Job& job) const {
    const std::vector<std::uint8_t> png = engine::ImageEncoding::EncodeToPNG(*job.image);
    if (png.empty()) return {false, {}, "the image has no pixels"};
    std::error_code ec;
    std::filesystem::create_directories(job.folder, ec);
    if (ec) return {false, {}, "cannot make " + job.folder.string() + ": " + ec.message()};

    // Kept in the target's own folder because a hard link cannot cross file systems. The single
    // worker writes one job at a time, so two queued saves of the same name do not share this file
    // at once.
    const std::filesystem::path temporary = job.folder / ("." + job.fileName + ".part");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {false, {}, SystemError(("cannot write in " + job.folder.string()).c_str())};
    std::string error;
    std::size_t done = 0;
    while (done < png.size()) {
        std::size_t chunk = png.size() - done;
        // With a limit of 1000 and 2500 bytes to write, the first chunk is 1000 and the next 0,
        // which then fails like a full disk.
        if (writeLimit_ > 0) chunk = std::min(chunk, writeLimit_ > done ? writeLimit_ - done : 0);
        if (chunk == 0) errno = ENOSPC;
        const ssize_t n = chunk == 0 ? -1 : ::write(fd, png.data() + done, chunk);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure too, or the loop could run forever without
        // progress.
        if (n <= 0) {
            error = SystemError("write failed");
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed to disk before the final name is given, so that name does not appear ahead of its
    // contents.
    if (error.empty() && ::fsync(fd) != 0) error = SystemError("write failed");
    // Closed even after an earlier error, to release the descriptor; close can itself report a
    // late write error, but the first error is the one kept.
    if (::close(fd) != 0 && error.empty()) error = SystemError("write failed");
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return {false, {}, error};
    }
    // link() never replaces a file: a taken name moves on to the next number.
    for (int n = 1; n < 1000; ++n) {
        // With "photo.png" and "photo (2).png" taken, the third try creates "photo (3).png".
        const std::filesystem::path target = job.folder / Numbered(job.fileName, n);
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return {true, target, {}};
        }
        // Another number helps only when the name is taken; other errors end the search.
        if (errno != EEXIST) break;
    }
    // Built before the temporary file is removed, because unlink could change errno.
    error = SystemError("cannot name the photo");
    ::unlink(temporary.c_str());
    return {false, {}, error};
}

}  // namespace platform
