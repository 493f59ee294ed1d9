/*
 * Wraps one encoder, built on demand, behind calls that encode, decode or list a folder's media.
 * Callers need not wait for OnCreate, and a rejected key gives them empty results rather than an
 * exception. Decoded entries accumulate in decodedAssets_, which OnAppQuit walks to find the
 * folders to encode again.
 */
#include "app/content/VantorelEncryption.h"

#include "app/core/AppBuildSettings.h"

#include <filesystem>
#include <stdexcept>

namespace app {

using VantorelContentLib::AssetData;
using VantorelContentLib::Encoder;

void VantorelEncryption::OnCreate() {
    if (EnsureEncoder() && debug) engine::Log::Info("Using Encoder Version: {}", Encoder::Version);
    MonoSingleton::OnCreate();
}

// Builds the encoder at the first call that needs it and reuses it afterwards. A failed attempt
// stores nothing, so the next call loads the settings and logs the error again.
bool VantorelEncryption::EnsureEncoder() {
    if (encoder_) return true;
    VantorelContentLib::EncoderSettings settings;
    // A missing asset has been reported by the loader; the default key stands.
    if (auto buildSettings = AppBuildSettings::Load()) settings.encryptionKey = buildSettings->encryptionKey;
    try {
        encoder_ = std::make_unique<Encoder>(useAndroidEncoder, settings);
    } catch (const std::invalid_argument&) {
        engine::Log::Error("{}: encryptionKey must be 16 bytes; media folders are left as they are.",
                           AppBuildSettings::kAssetPath);
        return false;
    }
    return true;
}

std::vector<AssetData> VantorelEncryption::Encrypt(const std::string& directory) {
    if (!EnsureEncoder()) return {};
    std::vector<AssetData> entries = encoder_->encodeAssets(directory);
    LogEntries("ENCODED: ", entries);
    return entries;
}

std::optional<std::vector<AssetData>> VantorelEncryption::Decrypt(const std::string& directory) {
    // An empty optional means that decoding is switched off; an empty list means that no encoder
    // could be built or that nothing was decoded.
    if (!allowDecryption) return std::nullopt;
    if (!EnsureEncoder()) return std::vector<AssetData>{};
    std::vector<AssetData> entries = encoder_->decodeAssets(directory);
    decodedAssets_.insert(decodedAssets_.end(), entries.begin(), entries.end());
    LogEntries("DECODED: ", entries);
    return entries;
}

std::vector<AssetData> VantorelEncryption::GetEncryptionData(const std::string& directory) {
    if (!EnsureEncoder()) return {};
    std::vector<AssetData> entries = encoder_->listAssets(directory);
    LogEntries("Listed Data length: ", entries);
    return entries;
}

void VantorelEncryption::LogEntries(std::string_view heading, const std::vector<AssetData>& entries) const {
    if (!debug) return;
    engine::Log::DevInfo("{}{}", heading, entries.size());
    for (const AssetData& entry : entries)
        engine::Log::DevInfo("{} Encoded: {}", entry.fileName, entry.encoded ? "True" : "False");
}

// For an entry at media/a.mp4, parent_path gives media, the folder passed to Encrypt. Encrypt does
// not touch decodedAssets_, so calling it while looping over that list is valid.
void VantorelEncryption::OnAppQuit() {
    // A folder holding several entries is encoded once per entry; the later passes find every
    // file already encoded and change nothing.
    if (encryptOnQuit)
        for (const AssetData& entry : decodedAssets_)
            Encrypt(std::filesystem::path(entry.filePath).parent_path().string());
    MonoSingleton::OnAppQuit();
    // The flag is static, so an instance created later would refuse to decode as well.
    allowDecryption = false;
}

}  // namespace app
