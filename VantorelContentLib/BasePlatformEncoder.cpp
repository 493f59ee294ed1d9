#include "VantorelContentLib/BasePlatformEncoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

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

BasePlatformEncoder::LockedFile BasePlatformEncoder::lockFile(const std::string& filePath) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(filePath, error);
    if (error) throw ContentIOError(filePath, fmt::format("cannot open: {}", error.message()), error.value());
    LockedFile target{real.string(), {}, ContentFile::Open(real.string(), ContentFile::Mode::Read)};
    target.lock.Lock();
    target.journalPath = ChangeJournal::PathFor(target.path, target.lock.Identity().inode);
    return target;
}

BasePlatformEncoder::ChangeResult BasePlatformEncoder::changeFile(const std::string& filePath, Change change,
                                                                  bool leaveIfDone) {
    LockedFile target = lockFile(filePath);
    std::error_code ignored;
    if (std::filesystem::exists(target.journalPath, ignored)) rollBack(target);
    // Decided here, under the lock, and not from an earlier listing: another run may have
    // changed the file since.
    if (leaveIfDone && isFileEncoded(target.path) == (change == Change::Encode)) return ChangeResult::AlreadyInForm;
    if (target.lock.Size() < static_cast<std::uint64_t>(EncryptionBytesLength)) return ChangeResult::TooShort;
    changeContent(target, change);
    return ChangeResult::Changed;
}

void BasePlatformEncoder::requireLength(std::uint64_t now, std::uint64_t started, const std::string& path, Change change) {
    if (now == started) return;
    throw ContentIOError(path, change == Change::Encode ? "changed while being encoded" : "changed while being decoded",
                         EAGAIN);
}

void BasePlatformEncoder::runJournaled(LockedFile& target, const JournalHeader& header,
                                       const std::function<void(ChangeJournal&)>& change) {
    JournalHeader stamped = header;
    stamped.keyCheck = keyCheck_;
    ChangeJournal journal = ChangeJournal::Begin(target.journalPath, stamped);
    try {
        change(journal);
        journal.Remove();
    } catch (const ContentIOError&) {
        try {
            journal.Release();
            rollBack(target);
        } catch (const ContentIOError&) {
            // The journal stays; the next operation on the file rolls it back.
        }
        throw;
    }
}

std::string BasePlatformEncoder::journalPathOf(const std::string& filePath) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(filePath, error);
    struct stat info {};
    if (error || ::stat(real.c_str(), &info) != 0) return {};
    return ChangeJournal::PathFor(real.string(), static_cast<std::uint64_t>(info.st_ino));
}

BasePlatformEncoder::JournalState BasePlatformEncoder::journalState(const std::string& filePath) {
    std::string journalPath = journalPathOf(filePath);
    std::error_code ignored;
    if (journalPath.empty() || !std::filesystem::exists(journalPath, ignored)) return JournalState::None;
    try {
        // A running operation holds its journal's lock; trying it changes nothing.
        ContentFile journal = ContentFile::Open(journalPath, ContentFile::Mode::Read);
        return journal.TryLock() ? JournalState::Interrupted : JournalState::Running;
    } catch (const ContentIOError&) {
        // Gone since: the operation has just ended.
        return JournalState::None;
    }
}

bool BasePlatformEncoder::recoverFile(const std::string& filePath) {
    LockedFile target = lockFile(filePath);
    std::error_code ignored;
    if (!std::filesystem::exists(target.journalPath, ignored)) return false;
    rollBack(target);
    return true;
}

void BasePlatformEncoder::discardJournal(const std::string& journalPath) { ChangeJournal::Claim(journalPath).Remove(); }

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
            throw ContentIOError(file.Path(), "was changed outside the encoder; left with its journal", EIO);
        changed = true;
    }
    if (!changed) return;
    file.WriteAt(record.offset, chunk);
    file.SyncData();
}

namespace {
// Whether the file holds `expected` at `offset`.
bool HoldsAt(const ContentFile& file, std::uint64_t offset, std::span<const std::uint8_t> expected) {
    std::vector<std::uint8_t> found(expected.size());
    return file.ReadAt(offset, found) == found.size() && std::ranges::equal(found, expected);
}
}  // namespace

// Undoes an unfinished change. Chunks are restored from the newest record down to offset 0,
// each restored chunk recorded first, so a crash during the roll-back leaves a journal that
// describes the file as it then is and the roll-back can simply run again. The length is put
// back only where the change itself moved it: bytes another writer appended (or cut) while
// the change ran are theirs and stay as they are.
void BasePlatformEncoder::rollBack(const LockedFile& target) {
    ChangeJournal journal = ChangeJournal::Claim(target.journalPath);
    const ChangeJournal::Contents& contents = journal.contents();
    if (!contents.header) {
        // Torn before the file was touched: nothing to restore.
        journal.Remove();
        return;
    }
    const JournalHeader& header = *contents.header;
    // Scrambling back with another key would garble the file.
    if (header.keyCheck != keyCheck_)
        throw ContentIOError(target.path, "was being changed with another key; left as it is", EIO);
    ContentFile file = ContentFile::Open(target.path, ContentFile::Mode::ReadWrite);
    const std::uint64_t length = file.Size();
    const std::uint64_t original = header.originalLength, final = header.finalLength;
    const ContentIOError mismatch(target.path, "does not match its journal; left as it is", EIO);

    enum class LengthFix { None, CutTrailer, PutBackTail } fix = LengthFix::None;
    if (final > original) {
        // An encode appends the trailer last: all of it or a torn part of it may be on.
        std::span<const std::uint8_t> trailer = signatureBytes();
        if (length > original && length <= final && HoldsAt(file, original, trailer.first(length - original)))
            fix = LengthFix::CutTrailer;
        else if (length > final && HoldsAt(file, original, trailer))
            throw mismatch;  // the trailer went on and more was written after it
    } else {
        // A decode cuts the trailer last; a roll-back puts it back, possibly torn.
        std::span<const std::uint8_t> tail(header.cutTail);
        if (length >= final && length < original && HoldsAt(file, final, tail.first(length - final)))
            fix = LengthFix::PutBackTail;
        else if (length >= final && !(length >= original && HoldsAt(file, final, tail)))
            throw mismatch;
    }
    if (contents.latest && contents.latest->offset + contents.latest->length > length) throw mismatch;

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
    if (fix == LengthFix::CutTrailer) file.SetSize(original);
    if (fix == LengthFix::PutBackTail) file.WriteAt(final, header.cutTail);
    file.SyncData();
    file.Close();
    journal.Remove();
}

}  // namespace VantorelContentLib
