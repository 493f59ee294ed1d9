/*
 * Runs encode, decode and recovery over single files or folder trees, leaving the change of bytes
 * to the platform encoder chosen at construction. A folder operation first rolls back interrupted
 * work, then lists matching files, then hands each entry to changeAsset through a pool of workers.
 * That order matters: a file with a pending journal would otherwise be listed as an error.
 * Input/output failures of one file end up in its entry, while other exceptions stop the batch and
 * reach the caller.
 */
#include "VantorelContentLib/Encoder.h"

#include "VantorelContentLib/AndroidPlatformEncoder.h"
#include "VantorelContentLib/ChangeJournal.h"
#include "VantorelContentLib/StandalonePlatformEncoder.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <sys/stat.h>

namespace VantorelContentLib {

namespace fs = std::filesystem;

namespace {

std::string ToLower(std::string text) {
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string RemoveAll(std::string text, const std::string& part) {
    // An empty part matches at every position and erases nothing, so the loop below would never
    // end.
    if (part.empty()) return text;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

// Regular files under `directory` in the order the file system lists them.
template <typename Visit>
void ForEachFile(const std::string& directory, Visit visit) {
    // Errors go to the code instead of being thrown: a folder that cannot be opened yields no
    // visits, and a failure during the walk ends it early.
    std::error_code error;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // is_regular_file follows symbolic links, so a link to a regular file is visited under the
        // link's own name.
        if (it->is_regular_file(typeError)) visit(it->path().string());
    }
}

// The file in the journal's folder whose inode the journal names; empty when there is none.
std::string FileOfJournal(const std::string& journalPath) {
    std::optional<std::uint64_t> inode = ChangeJournal::InodeOf(journalPath);
    std::error_code error;
    fs::directory_iterator it(fs::path(journalPath).parent_path(), error);
    for (; inode && !error && it != fs::directory_iterator(); it.increment(error)) {
        // lstat looks at the entry itself, so a symbolic link is not taken for the file it points
        // to.
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<std::uint64_t>(info.st_ino) == *inode && !ChangeJournal::IsJournalPath(it->path().string()))
            return it->path().string();
    }
    return {};
}

}  // namespace

Encoder::Encoder(bool useAndroidJavaNative, const EncoderSettings& settings) {
    if (useAndroidJavaNative)
        platformEncoder_ = std::make_unique<AndroidPlatformEncoder>(settings);
    else
        platformEncoder_ = std::make_unique<StandalonePlatformEncoder>(settings);
}

bool Encoder::isFileEncoded(const std::string& filePath) { return platformEncoder_->isFileEncoded(filePath); }
bool Encoder::encodeFile(const std::string& filePath) { return platformEncoder_->encodeFile(filePath); }
bool Encoder::decodeFile(const std::string& filePath) { return platformEncoder_->decodeFile(filePath); }

std::vector<std::string> Encoder::processInputExtensions(const std::vector<std::string>& extensions) {
    std::vector<std::string> wanted;
    for (const std::string& given : extensions) {
        // " .MP4 " becomes "mp4", while "..." has nothing left and is dropped. Dots inside the
        // text stay.
        auto first = given.find_first_not_of(". \t\r\n");
        if (first == std::string::npos) continue;
        auto last = given.find_last_not_of(". \t\r\n");
        wanted.push_back(ToLower(given.substr(first, last - first + 1)));
    }
    if (wanted.empty()) wanted.assign(SupportedExtensions.begin(), SupportedExtensions.end());
    return wanted;
}

AssetData Encoder::describeFile(const std::string& filePath) {
    fs::path path(filePath);
    std::string extensionText = path.extension().string();
    AssetData entry;
    // Each occurrence of the extension goes, not just the last: "a.mp3.b.mp3" gives "a.b".
    entry.fileName = RemoveAll(path.filename().string(), extensionText);
    entry.filePath = filePath;
    entry.fileExtension = ToLower(extensionText.empty() ? "" : extensionText.substr(1));
    std::error_code sizeError;
    auto size = fs::file_size(path, sizeError);
    entry.size = sizeError ? 0 : static_cast<std::int64_t>(size);
    // Only input/output failures become part of the entry; any other exception leaves this method.
    try {
        entry.encoded = platformEncoder_->isFileEncoded(filePath);
    } catch (const ContentIOError& e) {
        entry.error = true;
        entry.errorReason = e.Reason();
    }
    // A failure from the encoded check keeps its reason; the size error is used only when there is
    // none yet.
    if (sizeError && !entry.error) {
        entry.error = true;
        entry.errorReason = sizeError.message();
    }
    // A file under an operation, interrupted or still running, is in neither form meanwhile.
    if (!entry.error) {
        // Asked only while the entry has no error, so a journal state does not replace an earlier
        // reason.
        switch (BasePlatformEncoder::journalState(filePath)) {
            case BasePlatformEncoder::JournalState::None: break;
            case BasePlatformEncoder::JournalState::Interrupted:
                entry.error = true;
                entry.errorReason = "an interrupted operation is waiting to be rolled back";
                break;
            case BasePlatformEncoder::JournalState::Running:
                entry.error = true;
                entry.errorReason = "being changed by another run";
                break;
        }
    }
    return entry;
}

std::vector<AssetData> Encoder::listAssets(const std::string& dirPath, const std::vector<std::string>& extensions) {
    std::vector<AssetData> entries;
    std::error_code error;
    if (!fs::is_directory(dirPath, error)) return entries;
    std::vector<std::string> wanted = processInputExtensions(extensions);
    // A file reached by several names (hard or symbolic links) is listed once, under the first.
    std::set<FileIdentity> seen;
    ForEachFile(dirPath, [&](const std::string& filePath) {
        if (ChangeJournal::IsJournalPath(filePath)) return;
        std::string extension = fs::path(filePath).extension().string();
        // Wanted types are lower case without a dot, so the file's extension is brought to that
        // form before comparing. Files without one are skipped.
        if (extension.empty() || std::ranges::find(wanted, ToLower(extension.substr(1))) == wanted.end()) return;
        struct stat info {};
        // stat follows links, so a link and its target give the same device and inode pair. If
        // stat fails the file is still listed, without the duplicate check.
        if (::stat(filePath.c_str(), &info) == 0 &&
            !seen.insert({static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}).second)
            return;
        entries.push_back(describeFile(filePath));
    });
    return entries;
}

AssetData Encoder::encodeAsset(AssetData entry) { return changeAsset(std::move(entry), true); }

AssetData Encoder::decodeAsset(AssetData entry) { return changeAsset(std::move(entry), false); }

AssetData Encoder::changeAsset(AssetData entry, bool encoding) {
    using Result = BasePlatformEncoder::ChangeResult;
    // The listed state may be stale (another run may have changed the file, or been changing it,
    // since): the platform encoder decides again under the file's lock. A file that fails is
    // reported in the form the operation changes from.
    entry.error = false;
    entry.errorReason.clear();
    try {
        Result result = platformEncoder_->changeFile(
            entry.filePath, encoding ? BasePlatformEncoder::Change::Encode : BasePlatformEncoder::Change::Decode,
            /*leaveIfDone=*/true);
        // A file too short to change is reported in its starting form: encoding one gives encoded
        // false and ignored true. A file already in the wanted form gives encoded true and ignored
        // true when encoding.
        entry.encoded = result == Result::TooShort ? !encoding : encoding;
        entry.ignored = result != Result::Changed;
    } catch (const ContentIOError& e) {
        entry.encoded = !encoding;
        entry.ignored = true;
        entry.error = true;
        entry.errorReason = e.Reason();
    }
    return entry;
}

std::vector<AssetData> Encoder::encodeAssets(const std::string& dirPath, const std::vector<std::string>& extensions) {
    recoverAssets(dirPath);
    return processAll(listAssets(dirPath, extensions), &Encoder::encodeAsset);
}

std::vector<AssetData> Encoder::decodeAssets(const std::string& dirPath, const std::vector<std::string>& extensions) {
    recoverAssets(dirPath);
    return processAll(listAssets(dirPath, extensions), &Encoder::decodeAsset);
}

std::vector<AssetData> Encoder::recoverAssets(const std::string& path) {
    // Journals are named after their file's inode, which a file beside them in the same
    // folder (not a link to it) has. A symbolic link in the folder leads to its target's
    // journal, wherever that is.
    std::vector<std::string> files, journals, links;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        ForEachFile(path, [&](const std::string& filePath) {
            std::error_code linkError;
            // Journals are collected before any is acted on, so recovery does not alter the folder
            // while it is being walked.
            if (ChangeJournal::IsJournalPath(filePath))
                journals.push_back(filePath);
            else if (fs::is_symlink(filePath, linkError) && BasePlatformEncoder::hasInterruptedOperation(filePath))
                links.push_back(filePath);
        });
        // Starting from the journals found in the walk keeps a link from queueing a file that its
        // journal already queues. Later inserts do the same for two links to one target.
        std::set<std::string> journalsSeen(journals.begin(), journals.end());
        for (const std::string& journalPath : journals) {
            std::string file = FileOfJournal(journalPath);
            if (file.empty()) {
                // The file is gone: nothing is left to roll back.
                try {
                    // A failed discard is passed over so that the remaining journals are still
                    // handled.
                    BasePlatformEncoder::discardJournal(journalPath);
                } catch (const ContentIOError&) {
                }
                continue;
            }
            files.push_back(file);
        }
        for (const std::string& link : links)
            if (journalsSeen.insert(BasePlatformEncoder::journalPathOf(link)).second) files.push_back(link);
    } else if (BasePlatformEncoder::hasInterruptedOperation(path)) {
        files.push_back(path);
    }
    std::vector<AssetData> recovered;
    for (const std::string& filePath : files) {
        std::string reason;
        try {
            platformEncoder_->recoverFile(filePath);
        } catch (const ContentIOError& e) {
            reason = e.Reason();
        }
        // Described after the attempt, so the entry shows the file's state now. A roll-back
        // failure then replaces whatever reason describeFile gave.
        AssetData entry = describeFile(filePath);
        if (!reason.empty()) {
            entry.error = true;
            entry.errorReason = reason;
        }
        recovered.push_back(std::move(entry));
    }
    return recovered;
}

std::vector<AssetData> Encoder::processAll(std::vector<AssetData> entries, AssetData (Encoder::*operation)(AssetData)) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    std::mutex progressMutex;
    std::size_t done = 0;
    auto work = [&] {
        // Each worker claims an index from the shared counter, so no two touch the same slot, and
        // results stay in listing order whichever finishes first.
        for (std::size_t i = next++; i < entries.size() && !stopped; i = next++) {
            try {
                entries[i] = (this->*operation)(std::move(entries[i]));
            } catch (...) {
                // Anything but a per-file input/output failure ends the batch.
                std::lock_guard lock(progressMutex);
                // The first failure is kept. Entries already claimed by other workers run to their
                // end, but no new one starts once they see the flag.
                if (!failure) failure = std::current_exception();
                stopped = true;
                return;
            }
            std::lock_guard lock(progressMutex);
            ++done;
            // The handler runs under the lock, which keeps the counts rising in order and makes
            // other workers wait for it.
            if (progress_) progress_(done, entries.size());
        }
    };
    // Eight threads for three entries give three workers. With one or none the work runs on the
    // calling thread, and an empty list returns at once.
    unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threadCount_, entries.size()));
    if (workers <= 1) {
        work();
    } else {
        std::vector<std::jthread> threads;
        // The threads join when this block ends, so failure and entries are read below with no
        // worker left running.
        for (unsigned t = 0; t < workers; ++t) threads.emplace_back(work);
    }
    if (failure) std::rethrow_exception(failure);
    return entries;
}

}  // namespace VantorelContentLib
