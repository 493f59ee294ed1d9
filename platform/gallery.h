#pragma once
// The photo gallery: PNG images saved into a named album of the user's Pictures folder
// ($XDG_PICTURES_DIR, else ~/Pictures), behind a write permission. Encoding and writing run on
// a worker so a save never holds up a frame; each file is written under a temporary name and
// renamed into place, so a failed save (a full disk, an unwritable folder) leaves nothing
// behind. One saver per running engine; call it from the main thread.
#include "platform/engine/Texture.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

enum class GalleryPermission { Denied, Granted, ShouldAsk };
std::string_view GalleryPermissionName(GalleryPermission permission);

struct GallerySaveOutcome {
    bool saved = false;
    std::filesystem::path path;  // the file written
    std::string error;           // why nothing was written
};
using GallerySaveCallback = std::function<void(const GallerySaveOutcome&)>;

class GallerySaver {
public:
    // The desktop's remembered answer, in the engine's settings store.
    static constexpr const char* kPermissionSetting = "GalleryWritePermission";

    GallerySaver();
    // Finishes the saves already queued; their callbacks no longer run.
    ~GallerySaver();
    GallerySaver(const GallerySaver&) = delete;
    GallerySaver& operator=(const GallerySaver&) = delete;

    // The running engine's saver.
    static GallerySaver& Current();

    // Permission. The desktop asks nobody: a request is granted and remembered, unless
    // requests are set to be refused (to try the refusal path).
    GalleryPermission CheckPermission() const;
    GalleryPermission RequestPermission();
    void SetRefuseRequests(bool refuse) { refuseRequests_ = refuse; }

    // Saving. Asks for the permission when it is still to be asked; when granted, a copy of
    // the image is written as "<album>/<fileName>" (a name already taken gets " (2)", " (3)",
    // ... before its extension) and onDone runs on the main thread. Nothing is queued and
    // onDone does not run unless the answer is Granted.
    GalleryPermission SaveImageToGallery(const engine::Texture2D& image, std::string_view album,
                                         std::string_view fileName, GallerySaveCallback onDone = {});
    // Blocks until every queued save is written (tools, tests); callbacks still need the frame.
    void WaitUntilIdle();

    std::filesystem::path PicturesFolder() const;
    // Overrides the Pictures folder (tests, a host option).
    void SetPicturesFolder(std::filesystem::path folder) { picturesFolder_ = std::move(folder); }
    // Fails writes once this many bytes of a file are written (tests of a full disk).
    void SetWriteLimitForTesting(std::size_t bytes) { writeLimit_ = bytes; }

private:
    struct Job {
        std::shared_ptr<engine::Texture2D> image;
        std::filesystem::path folder;
        std::string fileName;
        GallerySaveCallback onDone;
    };
    void Work();
    GallerySaveOutcome Write(const Job& job) const;

    bool refuseRequests_ = false;
    std::filesystem::path picturesFolder_;
    std::size_t writeLimit_ = 0;  // 0: no limit

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread worker_;
};

}  // namespace platform
