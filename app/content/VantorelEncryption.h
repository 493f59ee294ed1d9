#pragma once
// The app-wide service that decodes media folders in place for playback and encodes them
// again, remembering every folder it decoded so that quitting leaves none of them plain.
#include "VantorelContentLib/AssetData.h"
#include "VantorelContentLib/Encoder.h"
#include "VantorelUtils/MonoSingleton.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class VantorelEncryption : public Vantorel::Utils::MonoSingleton<VantorelEncryption> {
public:
    bool debug = false;              // write progress lines to the log
    bool useAndroidEncoder = false;  // the Android encoder variant
    bool encryptOnQuit = true;       // encode again at quit every folder decoded during the run
    // Decoding is allowed; cleared at quit so that nothing is decoded during shutdown.
    static inline bool allowDecryption = true;

    // Encodes every plain media file under `directory`.
    std::vector<VantorelContentLib::AssetData> Encrypt(const std::string& directory);
    // Decodes every encoded media file under `directory` and remembers the results; nothing
    // (and no file touched) while decoding is not allowed.
    std::optional<std::vector<VantorelContentLib::AssetData>> Decrypt(const std::string& directory);
    // Lists the media files under `directory`; changes no file.
    std::vector<VantorelContentLib::AssetData> GetEncryptionData(const std::string& directory);

    // Every result of this run's decodes, in order.
    const std::vector<VantorelContentLib::AssetData>& decodedAssets() const { return decodedAssets_; }

    void OnCreate() override;
    void OnAppQuit() override;

private:
    // Creates the encoder with the key of the build settings asset, once; false (with an error
    // line) when that key is unusable.
    bool EnsureEncoder();
    void LogEntries(std::string_view heading, const std::vector<VantorelContentLib::AssetData>& entries) const;

    std::unique_ptr<VantorelContentLib::Encoder> encoder_;
    std::vector<VantorelContentLib::AssetData> decodedAssets_;
};

}  // namespace app
