#pragma once
// The encoded form of a media file, and the journaled in-place change shared by the platform
// variants. An encoded file of plain length N is the plain bytes with a range XOR-scrambled by
// the 16-byte key, followed by the 16 signature bytes. Files of EncryptionPartialScramblingThreshold
// bytes and more have only their first EncryptionBytesLength bytes scrambled; smaller ones have
// every whole 4096-byte block scrambled.
#include "VantorelContentLib/ChangeJournal.h"
#include "VantorelContentLib/EncoderSettings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace VantorelContentLib {

class BasePlatformEncoder {
public:
    static constexpr std::int64_t EncryptionBytesLength = 256;
    static constexpr std::int64_t EncryptionPartialScramblingThreshold = 20971520;
    static constexpr std::string_view EncryptionSignature = "c3e97a2d4f1b8065";
    static constexpr std::int64_t BlockLength = 4096;
    static constexpr std::int64_t SignatureLength = 16;

    // Throws std::invalid_argument unless the key is exactly 16 bytes.
    explicit BasePlatformEncoder(const EncoderSettings& settings);
    virtual ~BasePlatformEncoder() = default;

    // Input/output failures throw ContentIOError; the file is then left as it was.
    virtual bool isFileEncoded(const std::string& filePath) = 0;
    virtual bool encodeFile(const std::string& filePath) = 0;
    virtual bool decodeFile(const std::string& filePath) = 0;

    enum class Change { Encode, Decode };
    enum class ChangeResult { Changed, TooShort, AlreadyInForm };
    // Encodes or decodes one file under its lock, after rolling back an operation a crash left
    // on it. With `leaveIfDone`, a file found under the lock already in the form the change
    // makes is left alone (AlreadyInForm). A file whose length changes while it is being changed
    // is rolled back and fails with ContentIOError.
    ChangeResult changeFile(const std::string& filePath, Change change, bool leaveIfDone);

    // Rolls back the operation that a crash interrupted on this file, if its journal is there.
    // Returns whether there was one.
    bool recoverFile(const std::string& filePath);
    // Whether the file has a journal: left by an interrupted operation, or in use by one that is
    // running now (in this or another process).
    enum class JournalState { None, Interrupted, Running };
    static JournalState journalState(const std::string& filePath);
    static bool hasInterruptedOperation(const std::string& filePath) {
        return journalState(filePath) == JournalState::Interrupted;
    }
    // The journal an operation on this file uses, whichever of its names is given.
    static std::string journalPathOf(const std::string& filePath);
    // Removes the journal of a file that no longer exists (nothing is left to roll back).
    static void discardJournal(const std::string& journalPath);

    // The end of the scrambled range for a plain length.
    static std::uint64_t scrambledLength(std::uint64_t plainLength);

    // Bytes per journal record in whole mode (a whole number of blocks); tests shrink it so that
    // small files span several chunks.
    void setChunkLength(std::uint64_t chunkLength) { chunkLength_ = chunkLength; }
    std::uint64_t chunkLength() const { return chunkLength_; }

protected:
    // The file an operation works on, reached through its real path (links resolved) and locked
    // for the whole operation, so that no other run changes it meanwhile.
    struct LockedFile {
        std::string path;         // the real path
        std::string journalPath;  // beside it, named after its inode
        ContentFile lock;         // open read-only and holding the lock
    };
    static LockedFile lockFile(const std::string& filePath);

    // The variant's change of a locked file of at least EncryptionBytesLength bytes.
    virtual void changeContent(LockedFile& target, Change change) = 0;

    // XOR with the key; `offset` is the file offset of bytes[0].
    void scramble(std::span<std::uint8_t> bytes, std::uint64_t offset) const;

    // Runs `change` under a journal with `header`; an input/output failure inside it rolls the
    // file back before the error goes on to the caller.
    void runJournaled(LockedFile& target, const JournalHeader& header, const std::function<void(ChangeJournal&)>& change);

    // Scrambles [0, end) of `file` chunk by chunk, each chunk recorded in `journal` first.
    void scrambleJournaled(ContentFile& file, std::uint64_t end, ChangeJournal& journal);

    // Fails, so that the change is rolled back, unless the file still has the length the change
    // started from: another writer is growing or cutting it.
    static void requireLength(std::uint64_t now, std::uint64_t started, const std::string& path, Change change);

    static std::span<const std::uint8_t> signatureBytes();

private:
    void rollBack(const LockedFile& target);
    void restoreChunk(ContentFile& file, const JournalRecord& record);

    std::array<std::uint8_t, 16> key_{};
    std::uint64_t keyCheck_ = 0;
    std::uint64_t chunkLength_ = 1u << 20;
};

}  // namespace VantorelContentLib
