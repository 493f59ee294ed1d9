#pragma once
// Encodes and decodes media files in place, one by one or every matching file under a folder,
// and reports per file what it did. Folder operations first roll back any operation that a
// crash interrupted under the folder.
#include "VantorelContentLib/AssetData.h"
#include "VantorelContentLib/BasePlatformEncoder.h"
#include "VantorelContentLib/EncoderSettings.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VantorelContentLib {

class Encoder {
public:
    static constexpr std::string_view Version = "1.0.1";
    static constexpr std::array<std::string_view, 2> SupportedExtensions{"mp4", "mp3"};

    // useAndroidJavaNative selects the Android variant. Throws std::invalid_argument for a key
    // that is not 16 bytes.
    explicit Encoder(bool useAndroidJavaNative, const EncoderSettings& settings = {});

    // Single files: input/output failures throw ContentIOError and leave the file as it was.
    bool isFileEncoded(const std::string& filePath);
    bool encodeFile(const std::string& filePath);
    bool decodeFile(const std::string& filePath);

    // Every file under dirPath (recursively) whose extension is one of the wanted types, once
    // however many names (links) reach it; an empty list when the folder does not exist.
    // Changes no file.
    std::vector<AssetData> listAssets(const std::string& dirPath, const std::vector<std::string>& extensions = {});
    std::vector<AssetData> encodeAssets(const std::string& dirPath, const std::vector<std::string>& extensions = {});
    std::vector<AssetData> decodeAssets(const std::string& dirPath, const std::vector<std::string>& extensions = {});

    // Trimmed of dots and blanks, lower case, empty ones dropped; SupportedExtensions when none remain.
    static std::vector<std::string> processInputExtensions(const std::vector<std::string>& extensions);

    // The listing entry of one file, whatever its extension.
    AssetData describeFile(const std::string& filePath);
    // One entry of a folder operation: the result as encodeAssets / decodeAssets report it. The
    // entry's listed state is not trusted; it is read again under the file's lock.
    AssetData encodeAsset(AssetData entry);
    AssetData decodeAsset(AssetData entry);

    // Rolls back the interrupted operations on `path` (a file, by any of its names) or under it
    // (a folder, symbolic links in it included). Returns one entry per file that had one;
    // `error` when the roll-back failed.
    std::vector<AssetData> recoverAssets(const std::string& path);

    // Folder operations run on this many threads (1 by default); results keep the listing order.
    void setThreadCount(unsigned count) { threadCount_ = count == 0 ? 1 : count; }
    // Called after each entry of a folder operation, one call at a time.
    void setProgressHandler(std::function<void(std::size_t done, std::size_t total)> handler) {
        progress_ = std::move(handler);
    }

    BasePlatformEncoder& platformEncoder() { return *platformEncoder_; }

private:
    // encodeAsset when `encoding`, else decodeAsset.
    AssetData changeAsset(AssetData entry, bool encoding);
    std::vector<AssetData> processAll(std::vector<AssetData> entries, AssetData (Encoder::*operation)(AssetData));

    std::unique_ptr<BasePlatformEncoder> platformEncoder_;
    unsigned threadCount_ = 1;
    std::function<void(std::size_t, std::size_t)> progress_;
};

}  // namespace VantorelContentLib
