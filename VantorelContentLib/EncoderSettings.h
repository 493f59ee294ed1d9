#pragma once
// Settings of the media encoder. The app's build-settings asset fills this record; the
// command-line tool overrides the key from a key file.
#include "platform/engine/Json.h"

#include <string>

namespace VantorelContentLib {

struct EncoderSettings {
    // The scrambling key: exactly 16 bytes, used as they are.
    std::string encryptionKey = "Rb7tWpLo2xNeYs4H";
};

TW_RECORD(EncoderSettings, encryptionKey)

}  // namespace VantorelContentLib
