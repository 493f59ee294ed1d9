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
    // Whole mode: every whole block of the plain bytes; partial mode: the first 256 bytes.
    // Each works on a file opened for reading and writing and leaves it synced.
    void encodeFileData(ContentFile& reader);
    void decodeFileData(ContentFile& reader);
    void encodeFileBeginning(ContentFile& reader);
    void decodeFileBeginning(ContentFile& reader);

private:
    void encodeRange(ContentFile& reader, std::uint64_t scrambleEnd);
    void decodeRange(ContentFile& reader, std::uint64_t scrambleEnd);
};

}  // namespace VantorelContentLib
