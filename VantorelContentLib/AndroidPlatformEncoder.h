#pragma once
// The encoder variant that checks the trailer and changes large files through the platform's
// random-access file; whole-mode files go through the ordinary file steps.
#include "VantorelContentLib/StandalonePlatformEncoder.h"

namespace VantorelContentLib {

class AndroidPlatformEncoder : public StandalonePlatformEncoder {
public:
    explicit AndroidPlatformEncoder(const EncoderSettings& settings = {}) : StandalonePlatformEncoder(settings) {}

    bool isFileEncoded(const std::string& filePath) override;
    bool encodeFile(const std::string& filePath) override;
    bool decodeFile(const std::string& filePath) override;

private:
    bool changeFile(const std::string& filePath, bool encoding);
};

}  // namespace VantorelContentLib
