#pragma once
// The encoder on ordinary files.
#include "VantorelContentLib/BasePlatformEncoder.h"

namespace VantorelContentLib {

class StandalonePlatformEncoder : public BasePlatformEncoder {
public:
    explicit StandalonePlatformEncoder(const EncoderSettings& settings = {}) : BasePlatformEncoder(settings) {}

    bool isFileEncoded(const std::string& filePath) override;
    bool encodeFile(const std::string& filePath) override;
    bool decodeFile(const std::string& filePath) override;

protected:
    void changeContent(LockedFile& target, Change change) override;

    // Whole mode: every whole block of the plain bytes; partial mode: the first 256 bytes.
    // Each works on the target opened for reading and writing as `reader` and leaves it synced.
    void encodeFileData(LockedFile& target, ContentFile& reader);
    void decodeFileData(LockedFile& target, ContentFile& reader);
    void encodeFileBeginning(LockedFile& target, ContentFile& reader);
    void decodeFileBeginning(LockedFile& target, ContentFile& reader);

private:
    void encodeRange(LockedFile& target, ContentFile& reader, std::uint64_t scrambleEnd);
    void decodeRange(LockedFile& target, ContentFile& reader, std::uint64_t scrambleEnd);
};

}  // namespace VantorelContentLib
