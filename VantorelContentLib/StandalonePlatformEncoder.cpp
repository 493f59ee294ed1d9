/*
 * Scrambles the first part of a file in place and appends a signature, or undoes both. encodeFile
 * and decodeFile go through changeFile and report true when it answers Changed; changeContent does
 * the work on the locked target by choosing how much to scramble. encodeRange and decodeRange then
 * describe the change in a journal header and run it under runJournaled: scramble, check the
 * length, change the tail, sync. The tail is changed last in both directions.
 */
#include "VantorelContentLib/StandalonePlatformEncoder.h"

#include <algorithm>
#include <vector>

namespace VantorelContentLib {
namespace {
// A range shorter than one chunk is journaled as a single chunk of its own length.
std::uint64_t JournalChunkSize(std::uint64_t chunkLength, std::uint64_t scrambleEnd) {
    // The inner max keeps the chunk size above zero when there is nothing to scramble. A
    // scrambleEnd of 256 with a chunkLength of 4096 gives 256; a scrambleEnd of 0 gives 1.
    return std::min(chunkLength, std::max<std::uint64_t>(scrambleEnd, 1));
}
}  // namespace

bool StandalonePlatformEncoder::isFileEncoded(const std::string& filePath) {
    ContentFile file = ContentFile::Open(filePath, ContentFile::Mode::Read);
    std::uint64_t length = file.Size();
    // Besides ruling out files too short to hold a signature, this keeps the unsigned subtraction
    // below from wrapping around.
    if (length < static_cast<std::uint64_t>(SignatureLength)) return false;
    std::vector<std::uint8_t> tail(SignatureLength);
    file.ReadExactlyAt(length - SignatureLength, tail);
    return std::ranges::equal(tail, signatureBytes());
}

bool StandalonePlatformEncoder::encodeFile(const std::string& filePath) {
    return changeFile(filePath, Change::Encode, /*leaveIfDone=*/false) == ChangeResult::Changed;
}

bool StandalonePlatformEncoder::decodeFile(const std::string& filePath) {
    return changeFile(filePath, Change::Decode, /*leaveIfDone=*/false) == ChangeResult::Changed;
}

void StandalonePlatformEncoder::changeContent(LockedFile& target, Change change) {
    ContentFile reader = ContentFile::Open(target.path, ContentFile::Mode::ReadWrite);
    std::uint64_t length = reader.Size();
    constexpr auto threshold = static_cast<std::uint64_t>(EncryptionPartialScramblingThreshold);
    if (change == Change::Encode) {
        if (length >= threshold)
            encodeFileBeginning(target, reader);
        else
            encodeFileData(target, reader);
    } else {
        // The threshold is compared with the plain length, without the signature, so decoding
        // takes the same branch that encoding took. The difference is unsigned, so the file must
        // be at least SignatureLength bytes long.
        if (length - SignatureLength >= threshold)
            decodeFileBeginning(target, reader);
        else
            decodeFileData(target, reader);
    }
}

void StandalonePlatformEncoder::encodeFileData(LockedFile& target, ContentFile& reader) {
    encodeRange(target, reader, scrambledLength(reader.Size()));
}

void StandalonePlatformEncoder::decodeFileData(LockedFile& target, ContentFile& reader) {
    // Leaving out the signature gives scrambledLength the same input as in encodeFileData, and so
    // the same range.
    decodeRange(target, reader, scrambledLength(reader.Size() - SignatureLength));
}

void StandalonePlatformEncoder::encodeFileBeginning(LockedFile& target, ContentFile& reader) {
    encodeRange(target, reader, EncryptionBytesLength);
}

void StandalonePlatformEncoder::decodeFileBeginning(LockedFile& target, ContentFile& reader) {
    decodeRange(target, reader, EncryptionBytesLength);
}

void StandalonePlatformEncoder::encodeRange(LockedFile& target, ContentFile& reader, std::uint64_t scrambleEnd) {
    std::uint64_t length = reader.Size();
    // Nothing is cut off when encoding, so the header's cutTail stays empty.
    JournalHeader header{length, length + SignatureLength, JournalChunkSize(chunkLength(), scrambleEnd), {}};
    runJournaled(target, header, [&](ChangeJournal& journal) {
        scrambleJournaled(reader, scrambleEnd, journal);
        // The signature is written at the recorded length, which has to be still the end of the
        // file.
        requireLength(reader.Size(), length, target.path, Change::Encode);
        reader.WriteAt(length, signatureBytes());
        reader.SyncData();
    });
}

void StandalonePlatformEncoder::decodeRange(LockedFile& target, ContentFile& reader, std::uint64_t scrambleEnd) {
    std::uint64_t length = reader.Size();
    JournalHeader header{length, length - SignatureLength, JournalChunkSize(chunkLength(), scrambleEnd), {}};
    // The bytes that SetSize will remove are saved in the header before the journaled change
    // begins.
    header.cutTail.resize(SignatureLength);
    reader.ReadExactlyAt(header.finalLength, header.cutTail);
    runJournaled(target, header, [&](ChangeJournal& journal) {
        scrambleJournaled(reader, scrambleEnd, journal);
        requireLength(reader.Size(), length, target.path, Change::Decode);
        reader.SetSize(header.finalLength);
        reader.SyncData();
    });
}

}  // namespace VantorelContentLib
