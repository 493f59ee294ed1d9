#include "VantorelContentLib/BasePlatformEncoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace VantorelContentLib {

BasePlatformEncoder::BasePlatformEncoder(const EncoderSettings& settings) {
    if (settings.encryptionKey.size() != key_.size())
        throw std::invalid_argument(fmt::format("the encryption key must be {} bytes, not {}", key_.size(),
                                                settings.encryptionKey.size()));
    std::copy(settings.encryptionKey.begin(), settings.encryptionKey.end(), key_.begin());
    keyCheck_ = ChangeJournal::KeyCheck(key_);
}

std::uint64_t BasePlatformEncoder::scrambledLength(std::uint64_t plainLength) {
    if (plainLength >= static_cast<std::uint64_t>(EncryptionPartialScramblingThreshold)) return EncryptionBytesLength;
    return plainLength / BlockLength * BlockLength;
}

std::span<const std::uint8_t> BasePlatformEncoder::signatureBytes() {
    return {reinterpret_cast<const std::uint8_t*>(EncryptionSignature.data()), EncryptionSignature.size()};
}

void BasePlatformEncoder::scramble(std::span<std::uint8_t> bytes, std::uint64_t offset) const {
    std::size_t i = 0;
    for (; i < bytes.size() && (offset + i) % 16 != 0; ++i) bytes[i] ^= key_[(offset + i) % 16];
    // Whole 16-byte groups as two 64-bit words: the key is copied to locals so that the
    // compiler need not assume the bytes alias it.
    std::uint64_t low, high;
    std::memcpy(&low, key_.data(), 8);
    std::memcpy(&high, key_.data() + 8, 8);
    for (; i + 16 <= bytes.size(); i += 16) {
        std::uint64_t a, b;
        std::memcpy(&a, bytes.data() + i, 8);
        std::memcpy(&b, bytes.data() + i + 8, 8);
        a ^= low;
        b ^= high;
        std::memcpy(bytes.data() + i, &a, 8);
        std::memcpy(bytes.data() + i + 8, &b, 8);
    }
    for (; i < bytes.size(); ++i) bytes[i] ^= key_[(offset + i) % 16];
}

void BasePlatformEncoder::scrambleJournaled(ContentFile& file, std::uint64_t end, ChangeJournal& journal) {
    std::vector<std::uint8_t> chunk(std::min(end, chunkLength_));
    for (std::uint64_t offset = 0; offset < end; offset += chunkLength_) {
        auto bytes = std::span(chunk).first(std::min(chunkLength_, end - offset));
        file.ReadExactlyAt(offset, bytes);
        journal.RecordOriginal(offset, bytes, [this](std::span<std::uint8_t> sector, std::uint64_t at) { scramble(sector, at); });
        file.WriteAt(offset, bytes);
        file.SyncData();
    }
}

void BasePlatformEncoder::runJournaled(const std::string& filePath, const JournalHeader& header,
                                       const std::function<void(ChangeJournal&)>& change) {
    JournalHeader stamped = header;
    stamped.keyCheck = keyCheck_;
    ChangeJournal journal = ChangeJournal::Begin(filePath, stamped);
    try {
        change(journal);
        journal.Remove();
    } catch (const ContentIOError&) {
        try {
            journal.Release();
            rollBack(filePath);
        } catch (const ContentIOError&) {
            // The journal stays; the next operation on the file rolls it back.
        }
        throw;
    }
}

bool BasePlatformEncoder::hasInterruptedOperation(const std::string& filePath) {
    std::error_code ignored;
    return std::filesystem::exists(ChangeJournal::PathFor(filePath), ignored);
}

bool BasePlatformEncoder::recoverFile(const std::string& filePath) {
    if (!hasInterruptedOperation(filePath)) return false;
    rollBack(filePath);
    return true;
}

// Puts back every sector of the recorded chunk that was scrambled; each sector is whole and in
// one of its two states, which the recorded checksum tells apart.
void BasePlatformEncoder::restoreChunk(ContentFile& file, const JournalRecord& record) {
    std::vector<std::uint8_t> chunk(record.length);
    file.ReadExactlyAt(record.offset, chunk);
    bool changed = false;
    for (std::size_t i = 0; i < record.sectorChecksums.size(); ++i) {
        std::uint64_t at = i * ChangeJournal::SectorLength;
        auto sector = std::span(chunk).subspan(at, std::min<std::uint64_t>(ChangeJournal::SectorLength, chunk.size() - at));
        if (ChangeJournal::SectorChecksum(sector, record.offset + at) == record.sectorChecksums[i]) continue;
        scramble(sector, record.offset + at);
        if (ChangeJournal::SectorChecksum(sector, record.offset + at) != record.sectorChecksums[i])
            throw ContentIOError(fmt::format("{} was changed outside the encoder; left with its journal", file.Path()), EIO);
        changed = true;
    }
    if (!changed) return;
    file.WriteAt(record.offset, chunk);
    file.SyncData();
}

// Undoes an unfinished change. Chunks are restored from the newest record down to offset 0,
// each restored chunk recorded first, so a crash during the roll-back leaves a journal that
// describes the file as it then is and the roll-back can simply run again.
void BasePlatformEncoder::rollBack(const std::string& filePath) {
    ChangeJournal journal = ChangeJournal::Claim(ChangeJournal::PathFor(filePath));
    const ChangeJournal::Contents& contents = journal.contents();
    std::error_code missing;
    if (!contents.header || !std::filesystem::exists(filePath, missing)) {
        // Torn before the file was touched, or the file is gone: nothing to restore.
        journal.Remove();
        return;
    }
    const JournalHeader& header = *contents.header;
    ContentFile file = ContentFile::Open(filePath, ContentFile::Mode::ReadWrite);
    std::uint64_t length = file.Size();
    if (length < std::min(header.originalLength, header.finalLength) ||
        length > std::max(header.originalLength, header.finalLength))
        throw ContentIOError(fmt::format("{} does not match its journal; left as it is", filePath), EIO);
    // Scrambling back with another key would garble the file.
    if (header.keyCheck != keyCheck_)
        throw ContentIOError(fmt::format("{} was being changed with another key; left as it is", filePath), EIO);

    if (contents.latest) {
        const JournalRecord& latest = *contents.latest;
        restoreChunk(file, latest);
        std::vector<std::uint8_t> chunk(header.chunkSize);
        // Every chunk before the newest record is whole: offsets are multiples of the chunk size.
        for (std::uint64_t offset = latest.offset; offset >= header.chunkSize;) {
            offset -= header.chunkSize;
            file.ReadExactlyAt(offset, chunk);
            scramble(chunk, offset);
            journal.RecordOriginal(offset, chunk);
            file.WriteAt(offset, chunk);
            file.SyncData();
        }
    }
    if (header.finalLength > header.originalLength) {
        file.SetSize(header.originalLength);
    } else if (length < header.originalLength) {
        file.WriteAt(header.finalLength, header.cutTail);
    }
    file.SyncData();
    file.Close();
    journal.Remove();
}

}  // namespace VantorelContentLib
