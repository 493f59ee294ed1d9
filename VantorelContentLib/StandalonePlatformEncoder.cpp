#include "VantorelContentLib/StandalonePlatformEncoder.h"

#include <algorithm>
#include <vector>

namespace VantorelContentLib {
namespace {
// A range shorter than one chunk is journaled as a single chunk of its own length.
std::uint64_t JournalChunkSize(std::uint64_t chunkLength, std::uint64_t scrambleEnd) {
    return std::min(chunkLength, std::max<std::uint64_t>(scrambleEnd, 1));
}
}  // namespace

bool StandalonePlatformEncoder::isFileEncoded(const std::string& filePath) {
    ContentFile file = ContentFile::Open(filePath, ContentFile::Mode::Read);
    std::uint64_t length = file.Size();
    if (length < static_cast<std::uint64_t>(SignatureLength)) return false;
    std::vector<std::uint8_t> tail(SignatureLength);
    file.ReadExactlyAt(length - SignatureLength, tail);
    return std::ranges::equal(tail, signatureBytes());
}

bool StandalonePlatformEncoder::encodeFile(const std::string& filePath) {
    recoverFile(filePath);
    ContentFile file = ContentFile::Open(filePath, ContentFile::Mode::ReadWrite);
    std::uint64_t length = file.Size();
    if (length < static_cast<std::uint64_t>(EncryptionBytesLength)) return false;
    if (length >= static_cast<std::uint64_t>(EncryptionPartialScramblingThreshold))
        encodeFileBeginning(file);
    else
        encodeFileData(file);
    return true;
}

bool StandalonePlatformEncoder::decodeFile(const std::string& filePath) {
    recoverFile(filePath);
    ContentFile file = ContentFile::Open(filePath, ContentFile::Mode::ReadWrite);
    std::uint64_t length = file.Size();
    if (length < static_cast<std::uint64_t>(EncryptionBytesLength)) return false;
    if (length - SignatureLength >= static_cast<std::uint64_t>(EncryptionPartialScramblingThreshold))
        decodeFileBeginning(file);
    else
        decodeFileData(file);
    return true;
}

void StandalonePlatformEncoder::encodeFileData(ContentFile& reader) { encodeRange(reader, scrambledLength(reader.Size())); }

void StandalonePlatformEncoder::decodeFileData(ContentFile& reader) {
    decodeRange(reader, scrambledLength(reader.Size() - SignatureLength));
}

void StandalonePlatformEncoder::encodeFileBeginning(ContentFile& reader) { encodeRange(reader, EncryptionBytesLength); }

void StandalonePlatformEncoder::decodeFileBeginning(ContentFile& reader) { decodeRange(reader, EncryptionBytesLength); }

void StandalonePlatformEncoder::encodeRange(ContentFile& reader, std::uint64_t scrambleEnd) {
    std::uint64_t length = reader.Size();
    JournalHeader header{length, length + SignatureLength, JournalChunkSize(chunkLength(), scrambleEnd), {}};
    runJournaled(reader.Path(), header, [&](ChangeJournal& journal) {
        scrambleJournaled(reader, scrambleEnd, journal);
        reader.WriteAt(length, signatureBytes());
        reader.SyncData();
    });
}

void StandalonePlatformEncoder::decodeRange(ContentFile& reader, std::uint64_t scrambleEnd) {
    std::uint64_t length = reader.Size();
    JournalHeader header{length, length - SignatureLength, JournalChunkSize(chunkLength(), scrambleEnd), {}};
    header.cutTail.resize(SignatureLength);
    reader.ReadExactlyAt(header.finalLength, header.cutTail);
    runJournaled(reader.Path(), header, [&](ChangeJournal& journal) {
        scrambleJournaled(reader, scrambleEnd, journal);
        reader.SetSize(header.finalLength);
        reader.SyncData();
    });
}

}  // namespace VantorelContentLib
