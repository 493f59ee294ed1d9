#pragma once
// The desktop form of the Android platform's random-access file: a file pointer over a file
// opened in mode "r" (read only) or "rwd" (read and write, content written through to the
// disk before each write returns). Unlike the platform class, "rwd" does not create a missing
// file: the encoder must never leave new files behind. Failures throw ContentIOError.
#include "VantorelContentLib/ContentFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace VantorelContentLib {

class RandomAccessFile {
public:
    // Throws std::invalid_argument for a mode other than "r" and "rwd".
    RandomAccessFile(const std::string& path, std::string_view mode);

    std::int64_t length() const;
    void setLength(std::int64_t newLength);

    std::int64_t getFilePointer() const { return pointer_; }
    void seek(std::int64_t position);

    // Reads up to bytes.size() bytes at the pointer and advances it; -1 at the end of the file.
    int read(std::span<std::uint8_t> bytes);
    void write(std::span<const std::uint8_t> bytes);

    void close();

private:
    ContentFile& open();
    const ContentFile& open() const;

    std::optional<ContentFile> file_;
    std::int64_t pointer_ = 0;
    bool writable_;
};

}  // namespace VantorelContentLib
