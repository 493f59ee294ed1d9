#pragma once
// A running engine whose streaming-assets and content folders are fresh temporary folders (the
// content folder holding only the build settings asset), with helpers to lay out media files
// in plain or encoded form.
#include "VantorelContentLib/Encoder.h"
#include "app/content/VantorelEncryption.h"
#include "tests/support/EngineTest.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

class MediaFolderTest : public EngineTest {
protected:
    void SetUp() override {
        app::VantorelEncryption::allowDecryption = true;
        std::filesystem::create_directories(content_ / "Resources");
        std::ofstream(content_ / "Resources/AppBuildSettings.json") << buildSettingsJson_;
        EngineTest::SetUp();
    }

    engine::EngineConfig Config() override {
        engine::EngineConfig config = EngineTest::Config();
        config.streamingAssetsPath = streamingAssets_.path();
        config.contentPath = content_.path();
        return config;
    }

    // A plain file of `size` patterned bytes under the streaming-assets folder; its full path.
    std::string WritePlain(const std::string& relativePath, std::size_t size) {
        std::string path = streamingAssets_ / relativePath;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>((i * 7 + 3) & 0xff));
        return path;
    }
    std::string WriteEncoded(const std::string& relativePath, std::size_t size) {
        std::string path = WritePlain(relativePath, size);
        encoder_.encodeFile(path);
        return path;
    }

    static std::vector<std::uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool IsEncoded(const std::string& path) { return encoder_.isFileEncoded(path); }

    TempFolder streamingAssets_;
    TempFolder content_;
    std::string buildSettingsJson_ = "{}";  // members left out keep their defaults
    VantorelContentLib::Encoder encoder_{false};
};

}  // namespace testing_support
