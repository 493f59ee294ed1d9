#pragma once
// The journal that makes an in-place encode or decode all-or-nothing. It lives beside the file
// while the operation runs, named after the file's inode (".inode-<n>.twjournal") so that every
// name of the file (hard links, symbolic links to it) finds the same journal, and holds:
//  - a header: the file's length before and after the operation, the chunk size, and the bytes
//    that a shortening operation cuts off (the trailer of a decode);
//  - two record slots used in turn, each naming the chunk about to change and holding a checksum
//    of every 512-byte sector of it as it was, with a sequence number and a checksum of its own.
// Protocol: header synced before the file is touched; each chunk's record synced before the
// chunk is written; each chunk synced before the next record overwrites the older slot. So the
// newest complete record tells that every byte before its chunk is scrambled and everything
// after it is as it was; inside the chunk each sector is whole (writes tear between sectors,
// never inside one) and either as it was or scrambled, which its checksum tells apart because
// scrambling is its own inverse. A torn record leaves the other slot, still a valid state.
// Sector checksums instead of a copy of the chunk keep the journal's cost to about 1.6% of
// the bytes changed. The journal stays locked while its operation runs, so a roll-back from
// another thread or process never takes over a live operation; a crash releases the lock.
#include "VantorelContentLib/ContentFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace VantorelContentLib {

struct JournalHeader {
    std::uint64_t originalLength = 0;
    std::uint64_t finalLength = 0;
    std::uint64_t chunkSize = 0;
    std::vector<std::uint8_t> cutTail;  // original bytes [finalLength, originalLength), at most 16
    std::uint64_t keyCheck = 0;         // tells whether a roll-back uses the key of the change
};

struct JournalRecord {
    std::uint64_t sequence = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::vector<std::uint64_t> sectorChecksums;  // one per SectorLength bytes from offset
};

class ChangeJournal {
public:
    static constexpr std::string_view Prefix = ".inode-";
    static constexpr std::string_view Suffix = ".twjournal";
    static constexpr std::size_t SectorLength = 512;

    // The checksum of a sector's bytes at a file offset.
    static std::uint64_t SectorChecksum(std::span<const std::uint8_t> bytes, std::uint64_t fileOffset);
    // A 64-bit check value of the scrambling key; the key itself never goes into a journal.
    static std::uint64_t KeyCheck(std::span<const std::uint8_t> key);

    // The journal of the file at `realPath` (no link in it) with inode `inode`.
    static std::string PathFor(const std::string& realPath, std::uint64_t inode);
    static bool IsJournalPath(const std::string& path);
    // The inode of the file a journal belongs to, read from its name.
    static std::optional<std::uint64_t> InodeOf(const std::string& journalPath);

    // Creates the journal (failing if one exists), locks it for as long as the operation runs
    // and makes the header durable.
    static ChangeJournal Begin(const std::string& journalPath, const JournalHeader& header);

    // What an interrupted operation left. No header: the journal was torn before the file was
    // touched. No record: no chunk was touched.
    struct Contents {
        std::optional<JournalHeader> header;
        std::optional<JournalRecord> latest;
    };
    // Takes over the journal of an interrupted operation to roll it back, adding records after
    // its latest. Fails with EBUSY while the operation is still running elsewhere.
    static ChangeJournal Claim(const std::string& journalPath);
    const Contents& contents() const { return contents_; }

    // Makes the checksums of [offset, offset + original.size()) as it is now durable, before
    // it is changed. `changeSector`, when given, is applied to each sector of `original` in
    // memory right after its checksum, while the sector is still in cache.
    using SectorChange = std::function<void(std::span<std::uint8_t> sector, std::uint64_t fileOffset)>;
    void RecordOriginal(std::uint64_t offset, std::span<std::uint8_t> original, const SectorChange& changeSector = nullptr);

    // Ends the operation: the journal is removed, and unlocked once it is gone.
    void Remove();
    // Lets go of the journal, leaving it for a roll-back to claim.
    void Release() { file_.Close(); }

private:
    ChangeJournal(ContentFile file, std::uint64_t chunkSize, std::uint64_t nextSequence)
        : file_(std::move(file)), chunkSize_(chunkSize), nextSequence_(nextSequence) {}

    ContentFile file_;
    Contents contents_;
    std::uint64_t chunkSize_;
    std::uint64_t nextSequence_;
    std::vector<std::uint8_t> slot_;  // the record being written, kept to reuse its memory
};

}  // namespace VantorelContentLib
