/*
 * Recognises an encoded file by its last 16 bytes, and switches large files between the two forms
 * by rewriting only their first 256 bytes and their end. The base class calls changeContent with
 * the file already locked. The order inside is record, scramble, check the length, then move the
 * end; the base class's roll-back relies on the length changing last.
 */
#include "VantorelContentLib/AndroidPlatformEncoder.h"

#include "VantorelContentLib/RandomAccessFile.h"

#include <algorithm>
#include <vector>

namespace VantorelContentLib {

bool AndroidPlatformEncoder::isFileEncoded(const std::string& filePath) {
    RandomAccessFile file(filePath, "r");
    std::int64_t length = file.length();
    // A shorter file has no room for a trailer, and the seek below would get a negative offset.
    if (length < SignatureLength) {
        file.close();
        return false;
    }
    std::vector<std::uint8_t> tail(SignatureLength);
    file.seek(length - SignatureLength);
    int read = file.read(tail);
    file.close();
    return read == SignatureLength && std::ranges::equal(tail, signatureBytes());
}

void AndroidPlatformEncoder::changeContent(LockedFile& target, Change change) {
    const bool encoding = change == Change::Encode;
    RandomAccessFile file(target.path, "rwd");
    std::int64_t length = file.length();
    std::int64_t plainLength = encoding ? length : length - SignatureLength;
    // The plain length picks the mode in both directions: an encoded file of 20971530 bytes has
    // 20971514 plain ones, under the threshold, so it is decoded in whole mode.
    if (plainLength < EncryptionPartialScramblingThreshold) {
        file.close();
        ContentFile reader = ContentFile::Open(target.path, ContentFile::Mode::ReadWrite);
        if (encoding)
            encodeFileData(target, reader);
        else
            decodeFileData(target, reader);
        return;
    }

    JournalHeader header{static_cast<std::uint64_t>(length),
                         static_cast<std::uint64_t>(encoding ? length + SignatureLength : plainLength),
                         static_cast<std::uint64_t>(EncryptionBytesLength),
                         {}};
    if (!encoding) {
        header.cutTail.resize(SignatureLength);
        file.seek(plainLength);
        file.read(header.cutTail);
    }
    runJournaled(target, header, [&](ChangeJournal& journal) {
        std::vector<std::uint8_t> beginning(EncryptionBytesLength);
        file.seek(0);
        if (file.read(beginning) != EncryptionBytesLength) throw ContentIOError(target.path, "short read", EIO);
        journal.RecordOriginal(0, beginning);
        scramble(beginning, 0);
        file.seek(0);
        file.write(beginning);
        // Had the length moved, the trailer would land after another writer's bytes or the wrong
        // bytes would be cut. The exception makes runJournaled roll back.
        requireLength(static_cast<std::uint64_t>(file.length()), static_cast<std::uint64_t>(length), target.path, change);
        if (encoding) {
            file.seek(file.length());
            file.write(signatureBytes());
        } else {
            file.setLength(length - SignatureLength);
        }
        file.close();
    });
}

}  // namespace VantorelContentLib
