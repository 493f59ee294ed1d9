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
#include <thread>

namespace VantorelContentLib {

namespace fs = std::filesystem;

namespace {

std::string ToLower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string RemoveAll(std::string text, const std::string& part) {
    if (part.empty()) return text;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

// Regular files under `directory` in the order the file system lists them.
template <typename Visit>
void ForEachFile(const std::string& directory, Visit visit) {
    std::error_code error;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) visit(it->path().string());
    }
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
    entry.fileName = RemoveAll(path.filename().string(), extensionText);
    entry.filePath = filePath;
    entry.fileExtension = ToLower(extensionText.empty() ? "" : extensionText.substr(1));
    std::error_code sizeError;
    auto size = fs::file_size(path, sizeError);
    entry.size = sizeError ? 0 : static_cast<std::int64_t>(size);
    try {
        entry.encoded = platformEncoder_->isFileEncoded(filePath);
    } catch (const ContentIOError&) {
        entry.error = true;
    }
    // A file under an interrupted operation is in neither form until it is rolled back.
    if (sizeError || BasePlatformEncoder::hasInterruptedOperation(filePath)) entry.error = true;
    return entry;
}

std::vector<AssetData> Encoder::listAssets(const std::string& dirPath, const std::vector<std::string>& extensions) {
    std::vector<AssetData> entries;
    std::error_code error;
    if (!fs::is_directory(dirPath, error)) return entries;
    std::vector<std::string> wanted = processInputExtensions(extensions);
    ForEachFile(dirPath, [&](const std::string& filePath) {
        if (ChangeJournal::IsJournalPath(filePath)) return;
        std::string extension = fs::path(filePath).extension().string();
        if (extension.empty() || std::ranges::find(wanted, ToLower(extension.substr(1))) == wanted.end()) return;
        entries.push_back(describeFile(filePath));
    });
    return entries;
}

AssetData Encoder::encodeAsset(AssetData entry) { return changeAsset(std::move(entry), true); }

AssetData Encoder::decodeAsset(AssetData entry) { return changeAsset(std::move(entry), false); }

AssetData Encoder::changeAsset(AssetData entry, bool encoding) {
    // A file that failed its listing, or fails the change, is reported in the form the
    // operation changes from.
    if (entry.error) {
        entry.encoded = !encoding;
        entry.ignored = true;
        return entry;
    }
    if (entry.encoded == encoding) {
        entry.ignored = true;
        return entry;
    }
    try {
        bool changed = encoding ? platformEncoder_->encodeFile(entry.filePath)
                                : platformEncoder_->decodeFile(entry.filePath);
        entry.encoded = changed == encoding;
        entry.ignored = !changed;
    } catch (const ContentIOError&) {
        entry.encoded = !encoding;
        entry.ignored = true;
        entry.error = true;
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
    std::vector<std::string> journals;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        ForEachFile(path, [&](const std::string& filePath) {
            if (ChangeJournal::IsJournalPath(filePath)) journals.push_back(filePath);
        });
    } else if (BasePlatformEncoder::hasInterruptedOperation(path)) {
        journals.push_back(ChangeJournal::PathFor(path));
    }
    std::vector<AssetData> recovered;
    for (const std::string& journalPath : journals) {
        std::string filePath = ChangeJournal::FilePathFor(journalPath);
        bool failed = false;
        try {
            platformEncoder_->recoverFile(filePath);
        } catch (const ContentIOError&) {
            failed = true;
        }
        AssetData entry = describeFile(filePath);
        entry.error = entry.error || failed;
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
        for (std::size_t i = next++; i < entries.size() && !stopped; i = next++) {
            try {
                entries[i] = (this->*operation)(std::move(entries[i]));
            } catch (...) {
                // Anything but a per-file input/output failure ends the batch.
                std::lock_guard lock(progressMutex);
                if (!failure) failure = std::current_exception();
                stopped = true;
                return;
            }
            std::lock_guard lock(progressMutex);
            ++done;
            if (progress_) progress_(done, entries.size());
        }
    };
    unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threadCount_, entries.size()));
    if (workers <= 1) {
        work();
    } else {
        std::vector<std::jthread> threads;
        for (unsigned t = 0; t < workers; ++t) threads.emplace_back(work);
    }
    if (failure) std::rethrow_exception(failure);
    return entries;
}

}  // namespace VantorelContentLib
