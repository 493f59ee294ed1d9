/*
 * Writes, reads back and removes the small file that lets a half-done in-place change be undone. A
 * new change goes through Begin, then RecordOriginal before each chunk is written, then Remove; a
 * roll-back enters through Claim, which parses the header and both slots and carries on from the
 * newest sequence number. Writer and reader share one fixed layout, so the offsets in Begin and
 * ParseHeader, and those in RecordOriginal and ReadRecord, must change together. A header or
 * record that fails its magic, checksum or range tests counts as absent, not as an error.
 */
#include "VantorelContentLib/ChangeJournal.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>

namespace VantorelContentLib {

namespace {

constexpr std::array<char, 8> HeaderMagic{'T', 'W', 'J', 'R', 'N', 'L', '0', '1'};
constexpr std::array<char, 8> RecordMagic{'T', 'W', 'R', 'E', 'C', '0', '0', '1'};
// Magic at 0, four 64-bit numbers from 8, the cut tail at 40, the key check at 56 and the checksum
// at 64, 72 bytes in all.
constexpr std::size_t HeaderSize = 8 + 4 * 8 + 16 + 8 + 8;
// Magic, sequence, offset, length and, at 32, the checksum: 40 bytes, with the sector checksums
// following.
constexpr std::size_t RecordHeaderSize = 8 + 3 * 8 + 8;
constexpr std::size_t MaxCutTail = 16;
// A journal whose chunk size claims more than this is not one of ours.
constexpr std::uint64_t MaxChunkSize = 64ull << 20;

// memcpy allows any alignment and keeps the machine's own byte order, so a journal is read
// correctly only on a machine with the byte order of its writer.
std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
void Store64(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, 8); }
// r must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// A fast 64-bit checksum that catches torn and stale records and tells a sector's two states
// apart; four lanes keep it well above memory speed, so checksumming every sector costs little
// beside the copy.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
    constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full;
    // The seed enters every lane, so equal bytes under different seeds, such as two file offsets,
    // give different lane states.
    std::uint64_t lanes[4] = {seed + P1, seed ^ P2, seed - P1, ~seed};
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 32; p += 32, n -= 32)
        for (int i = 0; i < 4; ++i) lanes[i] = Rotl(lanes[i] + Load64(p + 8 * i) * P2, 31) * P1;
    std::uint64_t h = Rotl(lanes[0], 1) + Rotl(lanes[1], 7) + Rotl(lanes[2], 12) + Rotl(lanes[3], 18) + bytes.size();
    for (; n > 0; ++p, --n) h = Rotl(h ^ (*p * P1), 11) * P2;
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    return h;
}

// Rounds up, so a short last sector counts: 512 bytes make 1 sector and 513 make 2.
std::uint64_t SectorsIn(std::uint64_t length) {
    return (length + ChangeJournal::SectorLength - 1) / ChangeJournal::SectorLength;
}

// Slots are spaced for a full chunk even when a record is shorter. With 256-byte chunks a slot
// takes 40 + 8 bytes, so slot 0 starts at 72 and slot 1 at 120.
std::uint64_t SlotOffset(std::uint64_t slot, std::uint64_t chunkSize) {
    return HeaderSize + slot * (RecordHeaderSize + 8 * SectorsIn(chunkSize));
}

std::optional<JournalHeader> ParseHeader(std::span<const std::uint8_t> raw) {
    if (raw.size() != HeaderSize || std::memcmp(raw.data(), HeaderMagic.data(), 8) != 0) return std::nullopt;
    if (Checksum(raw.first(HeaderSize - 8), 0) != Load64(raw.data() + HeaderSize - 8)) return std::nullopt;
    JournalHeader header;
    header.originalLength = Load64(raw.data() + 8);
    header.finalLength = Load64(raw.data() + 16);
    header.chunkSize = Load64(raw.data() + 24);
    std::uint64_t tailLength = Load64(raw.data() + 32);
    // The tail limit keeps the copy below inside its 16-byte field, and the chunk limit bounds the
    // buffer that ReadRecord allocates.
    if (tailLength > MaxCutTail || header.chunkSize == 0 || header.chunkSize > MaxChunkSize) return std::nullopt;
    header.cutTail.assign(raw.data() + 40, raw.data() + 40 + tailLength);
    header.keyCheck = Load64(raw.data() + 56);
    return header;
}

std::optional<JournalRecord> ReadRecord(const ContentFile& file, std::uint64_t slot, std::uint64_t chunkSize) {
    std::uint64_t at = SlotOffset(slot, chunkSize);
    std::vector<std::uint8_t> raw(RecordHeaderSize + 8 * SectorsIn(chunkSize));
    // A short read is normal here: the journal may end before a full slot when the last record
    // covers a short chunk. The checks below ask only for the bytes this record needs.
    raw.resize(file.ReadAt(at, raw));
    if (raw.size() < RecordHeaderSize || std::memcmp(raw.data(), RecordMagic.data(), 8) != 0) return std::nullopt;
    JournalRecord record;
    record.sequence = Load64(raw.data() + 8);
    record.offset = Load64(raw.data() + 16);
    record.length = Load64(raw.data() + 24);
    if (record.length == 0 || record.length > chunkSize) return std::nullopt;
    std::size_t bodyLength = 8 * SectorsIn(record.length);
    if (raw.size() < RecordHeaderSize + bodyLength) return std::nullopt;
    auto body = std::span(raw).subspan(RecordHeaderSize, bodyLength);
    // The body's checksum seeds the header's, so the one stored value covers both and a tear in
    // either part rejects the slot.
    if (Checksum(std::span(raw).first(RecordHeaderSize - 8), Checksum(body, 1)) != Load64(raw.data() + RecordHeaderSize - 8))
        return std::nullopt;
    for (std::size_t i = 0; i < bodyLength; i += 8) record.sectorChecksums.push_back(Load64(body.data() + i));
    return record;
}

}  // namespace

std::string ChangeJournal::PathFor(const std::string& realPath, std::uint64_t inode) {
    std::string name = fmt::format("{}{}{}", Prefix, inode, Suffix);
    return (std::filesystem::path(realPath).parent_path() / name).string();
}

std::optional<std::uint64_t> ChangeJournal::InodeOf(const std::string& journalPath) {
    std::string name = std::filesystem::path(journalPath).filename().string();
    if (!name.starts_with(Prefix) || !name.ends_with(Suffix)) return std::nullopt;
    // The lengths cannot underflow, because no end of the prefix is also a start of the suffix, so
    // a name that passes both tests holds them side by side.
    std::string_view digits = std::string_view(name).substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
    std::uint64_t inode = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), inode);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return inode;
}

bool ChangeJournal::IsJournalPath(const std::string& path) { return InodeOf(path).has_value(); }

ChangeJournal ChangeJournal::Begin(const std::string& journalPath, const JournalHeader& header) {
    ContentFile file = ContentFile::Open(journalPath, ContentFile::Mode::CreateNew);
    // A roll-back elsewhere could claim the new, still empty journal before it is locked and
    // remove it; then the path no longer names it and this operation must not go on.
    if (!file.TryLock() || !file.IsAt(journalPath))
        throw ContentIOError(journalPath, "is being recovered elsewhere", EBUSY);
    std::vector<std::uint8_t> raw(HeaderSize, 0);
    std::memcpy(raw.data(), HeaderMagic.data(), 8);
    Store64(raw.data() + 8, header.originalLength);
    Store64(raw.data() + 16, header.finalLength);
    Store64(raw.data() + 24, header.chunkSize);
    Store64(raw.data() + 32, header.cutTail.size());
    if (!header.cutTail.empty()) std::memcpy(raw.data() + 40, header.cutTail.data(), header.cutTail.size());
    Store64(raw.data() + 56, header.keyCheck);
    Store64(raw.data() + HeaderSize - 8, Checksum(std::span(raw).first(HeaderSize - 8), 0));
    ChangeJournal journal(std::move(file), header.chunkSize, 0);
    try {
        journal.file_.WriteAt(0, raw);
        journal.file_.SyncData();
        // Syncing the data does not make the new name durable; without the directory sync a power
        // loss could drop the journal while the file is already partly changed.
        ContentFile::SyncDirectoryOf(journalPath);
    } catch (const ContentIOError&) {
        // Nothing was changed yet: a journal that could not be made durable is dropped.
        ContentFile::Remove(journalPath);
        journal.file_.Close();
        throw;
    }
    return journal;
}

ChangeJournal ChangeJournal::Claim(const std::string& journalPath) {
    ContentFile file = ContentFile::Open(journalPath, ContentFile::Mode::ReadWrite);
    if (!file.TryLock())
        throw ContentIOError(journalPath, "belongs to an operation that is still running", EBUSY);
    Contents contents;
    std::vector<std::uint8_t> raw(HeaderSize);
    raw.resize(file.ReadAt(0, raw));
    contents.header = ParseHeader(raw);
    std::uint64_t chunkSize = contents.header ? contents.header->chunkSize : 0;
    // Without a header the chunk size is unknown, so the slots cannot be located and are not read.
    for (std::uint64_t slot = 0; contents.header && slot < 2; ++slot) {
        auto record = ReadRecord(file, slot, chunkSize);
        if (record && (!contents.latest || record->sequence > contents.latest->sequence))
            contents.latest = std::move(record);
    }
    // Numbering goes on from the newest valid record, so the next one replaces the other slot.
    // With 6 and 7 found, 8 goes to slot 0 over 6; if 7 was torn, 6 is the newest and a new 7
    // overwrites the torn one.
    ChangeJournal journal(std::move(file), chunkSize, contents.latest ? contents.latest->sequence + 1 : 0);
    journal.contents_ = std::move(contents);
    return journal;
}

std::uint64_t ChangeJournal::SectorChecksum(std::span<const std::uint8_t> bytes, std::uint64_t fileOffset) {
    return Checksum(bytes, fileOffset);
}

std::uint64_t ChangeJournal::KeyCheck(std::span<const std::uint8_t> key) {
    // The seed must stay fixed: a different one would make a roll-back refuse journals already on
    // disk as written with another key.
    return Checksum(key, 0x6b65792d63686563ull);
}

// `original` must not be empty, or ReadRecord would reject the record, nor longer than the chunk
// size, or slot 0 would run into slot 1. With `changeSector` given, it holds the changed bytes on
// return, ready to be written to the file.
void ChangeJournal::RecordOriginal(std::uint64_t offset, std::span<std::uint8_t> original,
                                   const SectorChange& changeSector) {
    std::uint64_t sequence = nextSequence_++;
    std::size_t sectors = SectorsIn(original.size());
    slot_.resize(RecordHeaderSize + 8 * sectors);
    std::memcpy(slot_.data(), RecordMagic.data(), 8);
    Store64(slot_.data() + 8, sequence);
    Store64(slot_.data() + 16, offset);
    Store64(slot_.data() + 24, original.size());
    for (std::size_t i = 0; i < sectors; ++i) {
        // The last sector may be short: 1300 bytes are taken as 512, 512 and 276.
        auto sector = original.subspan(i * SectorLength, std::min(SectorLength, original.size() - i * SectorLength));
        Store64(slot_.data() + RecordHeaderSize + 8 * i, SectorChecksum(sector, offset + i * SectorLength));
        if (changeSector) changeSector(sector, offset + i * SectorLength);
    }
    auto body = std::span(slot_).subspan(RecordHeaderSize);
    Store64(slot_.data() + RecordHeaderSize - 8, Checksum(std::span(slot_).first(RecordHeaderSize - 8), Checksum(body, 1)));
    // Even sequences go to slot 0 and odd ones to slot 1, so the previous record stays intact
    // while this one is written.
    file_.WriteAt(SlotOffset(sequence % 2, chunkSize_), slot_);
    file_.SyncData();
}

void ChangeJournal::Remove() {
    // The name goes while the lock is still held. Closing first would let another process claim
    // the journal in between and roll back a finished change.
    ContentFile::Remove(file_.Path());
    file_.Close();
    try {
        ContentFile::SyncDirectoryOf(file_.Path());
    } catch (const ContentIOError&) {
        // The file is already in its new form. Should the removal not last, the journal comes
        // back after a power loss and the next operation rolls the file back: a valid form too.
    }
}

}  // namespace VantorelContentLib
