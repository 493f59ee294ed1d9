// The byte layout of encoded files, on both platform encoders.
#include "VantorelContentLib/Encoder.h"
#include "tests/VantorelContentLib/ContentTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace VantorelContentLib {
namespace {

using namespace testing;

// Each parameterised test writes a patterned file into a temporary folder, passes it through an
// Encoder and compares the bytes on disk with what EncodedForm computes for the same input. The
// bool parameter goes to the Encoder constructor, so these tests run once for each platform
// encoder, while the key checks at the end pass the flag themselves. googletest builds a new
// fixture for each test, so no encoder or folder is carried from one to the next.
class EncoderFormat : public ::testing::TestWithParam<bool> {
protected:
    Encoder encoder{GetParam()};
    TempFolder folder;
};

struct SizeCase {
    std::size_t plainLength;
    std::size_t scrambledEnd;  // bytes [0, scrambledEnd) change
};

TEST_P(EncoderFormat, EncodesExactlyTheRangeOfItsModeAndAppendsTheSignature) {
    // The two large sizes sit on either side of the mode switch: 20971519 is 5119 * 4096 + 4095,
    // so 4095 bytes stay plain after the last whole block, and one byte more leaves just the first
    // 256 changed.
    const SizeCase cases[] = {
        {256, 0},                  // trailer only
        {5000, 4096},              // one whole block; 904 bytes left as they are
        {20971519, 5119 * 4096},   // largest whole-mode file
        {20971520, 256},           // smallest partial-mode file
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.plainLength);
        std::string path = folder.File("clip.mp4");
        Bytes plain = PatternBytes(c.plainLength);
        WriteBytes(path, plain);

        ASSERT_TRUE(encoder.encodeFile(path));
        Bytes encoded = ReadBytes(path);
        ASSERT_TRUE(SameBytes(encoded, EncodedForm(plain)));
        ASSERT_EQ(encoded.size(), c.plainLength + 16);
        // With scrambledEnd at 0 the index below would wrap round to a huge std::size_t.
        if (c.scrambledEnd > 0) {
            EXPECT_NE(encoded[c.scrambledEnd - 1], plain[c.scrambledEnd - 1]);
        }
        // In each case plainLength is greater than scrambledEnd, so this index is valid. For 5000
        // bytes, byte 4095 must differ and byte 4096 must not.
        EXPECT_EQ(encoded[c.scrambledEnd], plain[c.scrambledEnd]);
        EXPECT_TRUE(encoder.isFileEncoded(path));

        ASSERT_TRUE(encoder.decodeFile(path));
        EXPECT_TRUE(SameBytes(ReadBytes(path), plain));
        EXPECT_FALSE(encoder.isFileEncoded(path));
    }
}

TEST_P(EncoderFormat, LeavesFilesShorterThan256BytesUnchanged) {
    std::string path = folder.File("short.mp3");
    Bytes plain = PatternBytes(255);
    WriteBytes(path, plain);
    EXPECT_FALSE(encoder.encodeFile(path));
    EXPECT_FALSE(encoder.decodeFile(path));
    EXPECT_TRUE(SameBytes(ReadBytes(path), plain));
    EXPECT_FALSE(std::filesystem::exists(BasePlatformEncoder::journalPathOf(path)));
}

TEST_P(EncoderFormat, RoundTripRestoresEveryLengthByteForByte) {
    // The lengths give no whole 4096-byte block, one block less a byte, exactly one, one with a
    // byte over, and a file of 3145745 bytes.
    for (std::size_t length : {256u, 4095u, 4096u, 4097u, 3u * 1048576u + 17u}) {
        SCOPED_TRACE(length);
        std::string path = folder.File("round.mp4");
        Bytes plain = PatternBytes(length, static_cast<std::uint32_t>(length));
        WriteBytes(path, plain);
        ASSERT_TRUE(encoder.encodeFile(path));
        EXPECT_TRUE(SameBytes(ReadBytes(path), EncodedForm(plain)));
        ASSERT_TRUE(encoder.decodeFile(path));
        EXPECT_TRUE(SameBytes(ReadBytes(path), plain));
    }
}

TEST_P(EncoderFormat, RecognisesFilesByTheirLastSixteenBytesOnly) {
    Bytes endsInSignature = PatternBytes(300);
    // These 316 bytes were never encoded, yet they count as encoded because the signature ends
    // them. The other file is one byte too short to hold a signature.
    endsInSignature.insert(endsInSignature.end(), Signature, Signature + 16);
    WriteBytes(folder.File("plain-with-signature.mp4"), endsInSignature);
    WriteBytes(folder.File("tiny.mp4"), Bytes(Signature, Signature + 15));
    EXPECT_TRUE(encoder.isFileEncoded(folder.File("plain-with-signature.mp4")));
    EXPECT_FALSE(encoder.isFileEncoded(folder.File("tiny.mp4")));
}

TEST_P(EncoderFormat, MissingFileIsAnInputOutputError) {
    std::string path = folder.File("missing.mp4");
    EXPECT_THROW(encoder.isFileEncoded(path), ContentIOError);
    EXPECT_THROW(encoder.encodeFile(path), ContentIOError);
    EXPECT_THROW(encoder.decodeFile(path), ContentIOError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_P(EncoderFormat, ScramblesWithTheKeyFromTheSettings) {
    const std::string key = "0123456789abcdef";
    Encoder keyed(GetParam(), EncoderSettings{key});
    std::string path = folder.File("keyed.mp4");
    Bytes plain = PatternBytes(8192);
    WriteBytes(path, plain);
    ASSERT_TRUE(keyed.encodeFile(path));
    EXPECT_TRUE(SameBytes(ReadBytes(path), EncodedForm(plain, key)));
    // If the key in the settings were ignored, the file would equal the form made with the default
    // key.
    EXPECT_NE(ReadBytes(path), EncodedForm(plain));
}

INSTANTIATE_TEST_SUITE_P(BothVariants, EncoderFormat, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Android" : "Standalone"; });

TEST(EncoderSettingsKey, RejectsKeysThatAreNotSixteenBytes) {
    EXPECT_THROW(Encoder(false, EncoderSettings{"short"}), std::invalid_argument);
    EXPECT_THROW(Encoder(true, EncoderSettings{"0123456789abcdef0"}), std::invalid_argument);
    EXPECT_EQ(EncoderSettings{}.encryptionKey, DefaultKey);
}

}  // namespace
}  // namespace VantorelContentLib
