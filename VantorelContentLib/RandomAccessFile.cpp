/*
 * Gives a file a moving position on top of ContentFile's positioned calls: seek sets it, and reads
 * and writes start there and advance it. Methods reach the file through open(), which throws once
 * close has run. Writable files are opened with write-through.
 */
#include "VantorelContentLib/RandomAccessFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <stdexcept>

namespace VantorelContentLib {

RandomAccessFile::RandomAccessFile(const std::string& path, std::string_view mode) : writable_(mode == "rwd") {
    if (mode != "r" && mode != "rwd") throw std::invalid_argument(fmt::format("unsupported file mode \"{}\"", mode));
    file_ = ContentFile::Open(path, writable_ ? ContentFile::Mode::ReadWrite : ContentFile::Mode::Read,
                              /*writeThrough=*/writable_);
}

ContentFile& RandomAccessFile::open() {
    if (!file_) throw ContentIOError("", "the file is closed", EBADF);
    return *file_;
}

const ContentFile& RandomAccessFile::open() const {
    if (!file_) throw ContentIOError("", "the file is closed", EBADF);
    return *file_;
}

std::int64_t RandomAccessFile::length() const { return static_cast<std::int64_t>(open().Size()); }

void RandomAccessFile::setLength(std::int64_t newLength) {
    if (!writable_) throw ContentIOError(open().Path(), "open read-only", EBADF);
    if (newLength < 0) throw ContentIOError(open().Path(), "negative length", EINVAL);
    open().SetSize(static_cast<std::uint64_t>(newLength));
    open().SyncData();  // a length change is content too; descriptor write-through does not cover it
    // A position beyond the new end is pulled back: at 100, shrinking to 40 moves it to 40.
    if (pointer_ > newLength) pointer_ = newLength;
}

void RandomAccessFile::seek(std::int64_t position) {
    if (position < 0) throw ContentIOError(open().Path(), "negative seek offset", EINVAL);
    pointer_ = position;
}

int RandomAccessFile::read(std::span<std::uint8_t> bytes) {
    std::size_t n = open().ReadAt(static_cast<std::uint64_t>(pointer_), bytes);
    // -1 means end of file; an empty buffer returns 0 instead.
    if (n == 0 && !bytes.empty()) return -1;
    pointer_ += static_cast<std::int64_t>(n);
    return static_cast<int>(n);
}

void RandomAccessFile::write(std::span<const std::uint8_t> bytes) {
    if (!writable_) throw ContentIOError(open().Path(), "open read-only", EBADF);
    open().WriteAt(static_cast<std::uint64_t>(pointer_), bytes);
    // Reached only when the whole write succeeded; a failure leaves the position unchanged.
    pointer_ += static_cast<std::int64_t>(bytes.size());
}

void RandomAccessFile::close() {
    if (!file_) return;
    // Moved out and reset first, so the object counts as closed even if Close throws. A second
    // close does nothing.
    ContentFile file = std::move(*file_);
    file_.reset();
    file.Close();
}

}  // namespace VantorelContentLib
