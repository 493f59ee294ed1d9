#pragma once
// The encoder variant that checks the trailer and changes large files through the platform's
// random-access file; whole-mode files go through the ordinary file steps.
#include "VantorelContentLib/StandalonePlatformEncoder.h"

namespace VantorelContentLib {

class AndroidPlatformEncoder : public StandalonePlatformEncoder {
public:
    explicit AndroidPlatformEncoder(const EncoderSettings& settings = {}) : StandalonePlatformEncoder(settings) {}

    bool isFileEncoded(const std::string& filePath) override;

protected:
    void changeContent(LockedFile& target, Change change) override;
};

}  // namespace VantorelContentLib
