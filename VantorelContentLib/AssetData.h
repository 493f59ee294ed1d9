#pragma once
// One file handled by a listing or a folder operation of the encoder.
#include "platform/engine/Json.h"

#include <cstdint>
#include <string>

namespace VantorelContentLib {

struct AssetData {
    std::string fileName;       // the name with its extension text removed
    std::string filePath;       // the full path as listed
    std::string fileExtension;  // lower case, without the dot
    std::int64_t size = 0;      // length in bytes when listed
    bool encoded = false;       // in encoded form after the operation
    bool ignored = false;       // the operation left the file alone
    bool error = false;         // an input/output failure stopped the operation on this file
    std::string errorReason;    // why, when `error`: the system's error text or the encoder's own
};

TW_RECORD(AssetData, fileName, filePath, fileExtension, size, encoded, ignored, error, errorReason)

}  // namespace VantorelContentLib
