/*
 * Tests the service that decodes and encodes whole media folders, using real files in a temporary
 * folder. Decrypt adds the entries it handled to a remembered list, and quitting uses that list to
 * decide which folders to encode again. GetEncryptionData only lists, and Encrypt leaves the
 * remembered list alone. Decoding is guarded by a static flag that quitting clears and the fixture
 * sets again before each engine start. The last tests cover where the key comes from and what
 * happens when its length is wrong.
 */
#include "app/content/VantorelEncryption.h"

#include "tests/app/content/MediaFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using app::VantorelEncryption;
using VantorelContentLib::AssetData;

class AppContentEncryption : public testing_support::MediaFolderTest {
protected:
    VantorelEncryption* CreateService(bool debug = false) {
        engine::SceneObject* object = engine::SceneObject::Create("Encryption");
        // Set in the callback rather than afterwards, because the version line is logged while the
        // component is being created.
        return object->AddConfigured<VantorelEncryption>([debug](VantorelEncryption& c) { c.debug = debug; });
    }
};

TEST_F(AppContentEncryption, DecryptWhileDecryptionIsNotAllowedReturnsNothingAndLeavesFilesEncoded) {
    std::string video = WriteEncoded("Videos/a.mp4", 5000);
    VantorelEncryption* service = CreateService();
    VantorelEncryption::allowDecryption = false;

    // A refusal is an empty optional, which differs from a list without entries: the caller can
    // tell "not allowed" from "nothing found".
    EXPECT_FALSE(service->Decrypt(streamingAssets_ / "Videos").has_value());
    EXPECT_TRUE(IsEncoded(video));
    EXPECT_TRUE(service->decodedAssets().empty());
}

TEST_F(AppContentEncryption, DecryptDecodesTheFolderAndRemembersEveryEntry) {
    std::string a = WriteEncoded("Videos/a.mp4", 5000);
    std::string b = WritePlain("Videos/Sub/b.mp3", 300);
    VantorelEncryption* service = CreateService();

    auto entries = service->Decrypt(streamingAssets_ / "Videos");

    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_FALSE(IsEncoded(a));
    EXPECT_FALSE(IsEncoded(b));
    EXPECT_EQ(service->decodedAssets().size(), 2u);
    // Encoding takes in every file of the folder, including b.mp3, which was plain to begin with,
    // so both end up encoded.
    EXPECT_EQ(service->Encrypt(streamingAssets_ / "Videos").size(), 2u);
    EXPECT_TRUE(IsEncoded(a));
    EXPECT_TRUE(IsEncoded(b));
    EXPECT_EQ(service->decodedAssets().size(), 2u) << "encoding does not add to the decoded list";
}

TEST_F(AppContentEncryption, DebugLogsTheVersionTheCountAndOneLinePerEntry) {
    WriteEncoded("Videos/a.mp4", 5000);
    WriteEncoded("Videos/b.mp4", 300);
    // Capturing has to begin before the service is created, or the version line would be missed.
    engine::LogCapture log;
    VantorelEncryption* service = CreateService(/*debug=*/true);
    EXPECT_TRUE(log.Contains("Using Encoder Version: 1.0.1"));

    service->GetEncryptionData(streamingAssets_ / "Videos");
    EXPECT_TRUE(log.Contains("Listed Data length: 2"));
    EXPECT_EQ(log.Count("a Encoded: True"), 1);

    service->Decrypt(streamingAssets_ / "Videos");
    EXPECT_TRUE(log.Contains("DECODED: 2"));
    EXPECT_EQ(log.Count("a Encoded: False"), 1);
    EXPECT_EQ(log.Count("b Encoded: False"), 1);

    service->Encrypt(streamingAssets_ / "Videos");
    EXPECT_TRUE(log.Contains("ENCODED: 2"));
    // The capture keeps growing through the test: one such line came from the listing and the
    // second comes from this encoding.
    EXPECT_EQ(log.Count("a Encoded: True"), 2);
}

TEST_F(AppContentEncryption, WithoutDebugNothingIsLogged) {
    WriteEncoded("Videos/a.mp4", 5000);
    engine::LogCapture log;
    VantorelEncryption* service = CreateService(/*debug=*/false);
    service->GetEncryptionData(streamingAssets_ / "Videos");
    service->Decrypt(streamingAssets_ / "Videos");
    service->Encrypt(streamingAssets_ / "Videos");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AppContentEncryption, GetEncryptionDataListsWithoutChangingAnyFile) {
    std::string a = WriteEncoded("Videos/a.mp4", 5000);
    std::string b = WritePlain("Videos/b.mp4", 5000);
    auto before = Bytes(a);
    VantorelEncryption* service = CreateService();

    auto entries = service->GetEncryptionData(streamingAssets_ / "Videos");

    ASSERT_EQ(entries.size(), 2u);
    // Comparing bytes is stricter than asking whether the file is encoded, as it would also catch
    // a rewrite that left it encoded.
    EXPECT_EQ(Bytes(a), before);
    EXPECT_FALSE(IsEncoded(b));
    EXPECT_TRUE(service->decodedAssets().empty());
}

TEST_F(AppContentEncryption, QuitAfterOneDecodeEncodesTheFolderOfEachDecodedFileAndForbidsDecoding) {
    std::string kept = WriteEncoded("Videos/Sea/kept.mp4", 5000);
    std::string moved = WriteEncoded("Videos/Sea/moved.mp4", 5000);
    std::string top = WriteEncoded("Videos/top.mp4", 5000);
    std::string elsewhere = WritePlain("Other/plain.mp4", 5000);
    VantorelEncryption* service = CreateService();
    service->Decrypt(streamingAssets_ / "Videos");
    // Moved after decoding, so the remembered path points to nothing. Its new folder, Other, held
    // no decoded file, so quitting leaves both files in it plain.
    std::filesystem::rename(moved, streamingAssets_ / "Other/moved.mp4");

    engine_->Quit();

    EXPECT_TRUE(IsEncoded(kept));
    EXPECT_TRUE(IsEncoded(top));
    EXPECT_FALSE(IsEncoded(streamingAssets_ / "Other/moved.mp4")) << "a moved file is not found again";
    EXPECT_FALSE(IsEncoded(elsewhere)) << "only folders of decoded files are encoded";
    EXPECT_FALSE(VantorelEncryption::allowDecryption);
    EXPECT_FALSE(VantorelEncryption::IsAvailable());
    // The service object can still be called after quitting, but the cleared flag makes it refuse,
    // so the file checked next stays encoded.
    EXPECT_FALSE(service->Decrypt(streamingAssets_ / "Videos").has_value());
    EXPECT_TRUE(IsEncoded(kept));
}

TEST_F(AppContentEncryption, QuitWithEncryptOnQuitOffLeavesDecodedFilesPlain) {
    std::string video = WriteEncoded("Videos/a.mp4", 5000);
    VantorelEncryption* service = CreateService();
    // The switch governs only the encoding; quitting forbids further decoding either way, as the
    // last check shows.
    service->encryptOnQuit = false;
    service->Decrypt(streamingAssets_ / "Videos");

    engine_->Quit();

    EXPECT_FALSE(IsEncoded(video));
    EXPECT_FALSE(VantorelEncryption::allowDecryption);
}

// Starts the engine only once the test has chosen the key of the build settings asset.
class AppContentEncryptionKey : public AppContentEncryption {
protected:
    // Left empty so that the test framework does not start the engine. A test of this fixture must
    // call StartWithKey first, before it creates a service.
    void SetUp() override {}
    void StartWithKey(const std::string& key) {
        // The key is put into the JSON text without escaping, so it must not contain quotes or
        // backslashes.
        buildSettingsJson_ = R"({"encryptionKey": ")" + key + R"("})";
        AppContentEncryption::SetUp();
    }
};

TEST_F(AppContentEncryptionKey, FilesAreScrambledWithTheKeyOfTheBuildSettingsAsset) {
    StartWithKey("0123456789abcdef");
    std::string video = WritePlain("Videos/a.mp4", 4096);
    auto plain = Bytes(video);
    CreateService()->Encrypt(streamingAssets_ / "Videos");

    auto encoded = Bytes(video);
    const std::string key = "0123456789abcdef";
    // The key repeats every 16 bytes, so 32 bytes cover two rounds. Byte 0 is 3 in the plain file
    // and the key starts with '0' (0x30), giving 0x33; byte 16 is 0x73 and meets the same key
    // byte, giving 0x43.
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(encoded[i], plain[i] ^ key[i % 16]) << "byte " << i;
}

TEST_F(AppContentEncryptionKey, AKeyThatIsNotSixteenBytesLeavesFoldersAsTheyAre) {
    StartWithKey("short");
    std::string video = WritePlain("Videos/a.mp4", 5000);
    // Started before the service exists, so the error is caught whether it is logged on creation
    // or on the first use.
    engine::LogCapture log;
    VantorelEncryption* service = CreateService();

    EXPECT_TRUE(service->Encrypt(streamingAssets_ / "Videos").empty());
    EXPECT_FALSE(IsEncoded(video));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "encryptionKey must be 16 bytes"));
}

TEST(AppContentBuildSettingsAsset, TheCommittedAssetHoldsTheEncryptionKey) {
    std::ifstream in(std::string(TW_CONTENT_DIR) + "/Resources/AppBuildSettings.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which fails the
    // is_object check instead of throwing.
    engine::Json asset = engine::Json::parse(in, nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(asset.is_object());
    ASSERT_TRUE(asset.contains("encryptionKey")) << "the key a maker changes lives in the asset";
    // Ties the asset to the library's default key, so changing one without the other fails here.
    EXPECT_EQ(asset["encryptionKey"], VantorelContentLib::EncoderSettings{}.encryptionKey);
}

}  // namespace
