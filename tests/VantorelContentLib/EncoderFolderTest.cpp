// Listing, folder encoding and folder decoding, on both platform encoders.
#include "VantorelContentLib/ChangeJournal.h"
#include "VantorelContentLib/Encoder.h"
#include "VantorelContentLib/FileFaults.h"
#include "tests/VantorelContentLib/ContentTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include <sys/stat.h>

namespace VantorelContentLib {
namespace {

using namespace testing;

// Checks listing, encoding and decoding of folders against real files, with the parameter choosing
// which platform encoder runs. The tests write pattern files into a temporary folder, run the
// encoder, then compare both the returned entries and the bytes on disk with EncodedForm. Later
// tests add pressure: injected write failures, several threads, linked names, two runs at once and
// another writer in the middle of a change. Fault hooks are static state outside the fixture, so
// its destructor clears them even when an assertion leaves a test early.
class EncoderFolder : public ::testing::TestWithParam<bool> {
protected:
    ~EncoderFolder() override { FileFaults::ClearHook(); }

    // Finds an entry by full path, so tests do not depend on listing order. The result points into
    // entries, which must therefore outlive it. A missing entry throws, which fails the running
    // test.
    const AssetData& Entry(const std::vector<AssetData>& entries, const std::string& relative) {
        std::string path = folder.File(relative);
        auto it = std::ranges::find(entries, path, &AssetData::filePath);
        if (it == entries.end()) throw std::runtime_error("no entry for " + relative);
        return *it;
    }

    Encoder encoder{GetParam()};
    TempFolder folder;
};

TEST(EncoderExtensions, TrimsDotsAndBlanksLowersCaseAndFallsBackToTheDefaults) {
    EXPECT_EQ(Encoder::processInputExtensions({" .MP4 ", ""}), (std::vector<std::string>{"mp4"}));
    EXPECT_EQ(Encoder::processInputExtensions({}), (std::vector<std::string>{"mp4", "mp3"}));
    // A lone dot between blanks trims down to nothing, so this list counts as empty and brings the
    // defaults back.
    EXPECT_EQ(Encoder::processInputExtensions({" . ", ""}), (std::vector<std::string>{"mp4", "mp3"}));
}

TEST_P(EncoderFolder, ListsWantedTypesRecursivelyWithTheirState) {
    WriteBytes(folder.File("a.mp4"), PatternBytes(300));
    WriteBytes(folder.File("deep/er/B.MP4"), PatternBytes(400));
    WriteBytes(folder.File("song.mp3"), PatternBytes(500));
    WriteBytes(folder.File("notes.txt"), PatternBytes(600));
    // 700 bytes hold no whole 4096-byte block, so only the 16-byte trailer is added. The listing
    // must recognise the file by that trailer, as the data before it is unchanged.
    Bytes encoded = EncodedForm(PatternBytes(700));
    WriteBytes(folder.File("enc.mp4"), encoded);

    auto onlyMp4 = encoder.listAssets(folder.Path().string(), {" .MP4 ", ""});
    // a.mp4, B.MP4 and enc.mp4 match whatever their case or depth; the default list below adds
    // song.mp3, and notes.txt stays out of both.
    EXPECT_EQ(onlyMp4.size(), 3u);
    const AssetData& b = Entry(onlyMp4, "deep/er/B.MP4");
    // The name keeps its case while the extension is lowered.
    EXPECT_EQ(b.fileName, "B");
    EXPECT_EQ(b.fileExtension, "mp4");
    EXPECT_EQ(b.size, 400);
    EXPECT_FALSE(b.encoded);
    EXPECT_TRUE(Entry(onlyMp4, "enc.mp4").encoded);

    auto defaults = encoder.listAssets(folder.Path().string());
    EXPECT_EQ(defaults.size(), 4u);
    EXPECT_EQ(Entry(defaults, "song.mp3").fileExtension, "mp3");
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(encoder.listAssets(folder.File("absent")).empty());
}

TEST_P(EncoderFolder, RemovesEveryOccurrenceOfTheExtensionFromTheName) {
    WriteBytes(folder.File("reef.mp4.mp4"), PatternBytes(300));
    WriteBytes(folder.File("Whale.MP4"), PatternBytes(300));
    auto entries = encoder.listAssets(folder.Path().string());
    // Removing just the last extension would leave "reef.mp4" here.
    EXPECT_EQ(Entry(entries, "reef.mp4.mp4").fileName, "reef");
    EXPECT_EQ(Entry(entries, "Whale.MP4").fileName, "Whale");
}

TEST_P(EncoderFolder, EncodesPlainFilesAndIgnoresEncodedAndShortOnes) {
    Bytes plain = PatternBytes(9000);
    Bytes endsInSignature = PatternBytes(300);
    // A file that already ends in the signature counts as encoded, however it came by it, so
    // encoding must not touch it or add a second trailer.
    endsInSignature.insert(endsInSignature.end(), Signature, Signature + 16);
    WriteBytes(folder.File("plain.mp4"), plain);
    WriteBytes(folder.File("lookalike.mp4"), endsInSignature);
    WriteBytes(folder.File("short.mp3"), PatternBytes(100));

    auto results = encoder.encodeAssets(folder.Path().string());
    ASSERT_EQ(results.size(), 3u);
    const AssetData& encoded = Entry(results, "plain.mp4");
    EXPECT_TRUE(encoded.encoded);
    EXPECT_FALSE(encoded.ignored);
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("plain.mp4")), EncodedForm(plain)));
    const AssetData& lookalike = Entry(results, "lookalike.mp4");
    EXPECT_TRUE(lookalike.encoded);
    EXPECT_TRUE(lookalike.ignored);
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("lookalike.mp4")), endsInSignature));
    const AssetData& shortOne = Entry(results, "short.mp3");
    EXPECT_FALSE(shortOne.encoded);
    // Too short to encode: the entry is marked ignored and stays plain, which the loop below shows
    // is not an error.
    EXPECT_TRUE(shortOne.ignored);
    for (const AssetData& entry : results) EXPECT_FALSE(entry.error);
}

TEST_P(EncoderFolder, DecodesEncodedFilesAndIgnoresPlainOnes) {
    Bytes plain = PatternBytes(9000);
    WriteBytes(folder.File("enc.mp4"), EncodedForm(plain));
    WriteBytes(folder.File("plain.mp3"), PatternBytes(5000));

    auto results = encoder.decodeAssets(folder.Path().string());
    const AssetData& decoded = Entry(results, "enc.mp4");
    EXPECT_FALSE(decoded.encoded);
    EXPECT_FALSE(decoded.ignored);
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("enc.mp4")), plain));
    // A plain file given to decoding is ignored, since unscrambling data that was never scrambled
    // would damage it.
    const AssetData& ignored = Entry(results, "plain.mp3");
    EXPECT_FALSE(ignored.encoded);
    EXPECT_TRUE(ignored.ignored);
}

TEST_P(EncoderFolder, FileThatFailsIsReportedAndLeftAsItWasWhileTheBatchGoesOn) {
    // Different seeds give the two files different contents, so a mix-up between them would show.
    Bytes failing = PatternBytes(9000, 7);
    Bytes other = PatternBytes(9000, 8);
    WriteBytes(folder.File("failing.mp4"), failing);
    WriteBytes(folder.File("other.mp4"), other);
    const std::string failingPath = folder.File("failing.mp4");
    // Disk full when the trailer is appended, after the data was scrambled.
    int writes = 0;
    FileFaults::SetHook([&](FileStep step, const std::string& path) {
        if (path != failingPath || step != FileStep::Write) return FaultAction::Proceed;
        // The first write to this file carries the scrambled data and the second the trailer.
        // Failing the second leaves changed data on disk, which the encoder must then restore.
        // Other files and other steps proceed.
        return ++writes == 2 ? FaultAction::Fail : FaultAction::Proceed;
    });

    auto results = encoder.encodeAssets(folder.Path().string());
    // The hook captures locals by reference and would still count writes in the decode below, so
    // it goes as soon as the run ends.
    FileFaults::ClearHook();
    const AssetData& failed = Entry(results, "failing.mp4");
    EXPECT_TRUE(failed.error);
    EXPECT_TRUE(failed.ignored);
    EXPECT_FALSE(failed.encoded);
    EXPECT_TRUE(SameBytes(ReadBytes(failingPath), failing));
    // After a finished rollback no journal may remain beside the file.
    EXPECT_FALSE(std::filesystem::exists(BasePlatformEncoder::journalPathOf(failingPath)));
    EXPECT_TRUE(Entry(results, "other.mp4").encoded);
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("other.mp4")), EncodedForm(other)));

    // The same encoder must stay usable after a failure.
    auto decoded = encoder.decodeAssets(folder.Path().string());
    EXPECT_FALSE(Entry(decoded, "other.mp4").error);
}

TEST_P(EncoderFolder, SeveralThreadsKeepTheListingOrderAndTheResults) {
    std::map<std::string, Bytes> plain;
    for (int i = 0; i < 24; ++i) {
        std::string name = "dir" + std::to_string(i % 3) + "/clip" + std::to_string(i) + ".mp4";
        // Lengths run from 200 to 23131 bytes, so the work differs per file and threads are likely
        // to finish out of order.
        plain[folder.File(name)] = PatternBytes(static_cast<std::size_t>(200 + i * 997), static_cast<std::uint32_t>(i));
        WriteBytes(folder.File(name), plain[folder.File(name)]);
    }
    auto listed = encoder.listAssets(folder.Path().string());
    std::size_t progressCalls = 0;
    encoder.setThreadCount(4);
    encoder.setProgressHandler([&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, listed.size());
        // The counter is a plain variable, so this relies on the encoder making progress calls one
        // at a time, with done counting 1, 2, 3 up to the total.
        EXPECT_EQ(done, ++progressCalls);
    });

    auto results = encoder.encodeAssets(folder.Path().string());
    ASSERT_EQ(results.size(), listed.size());
    EXPECT_EQ(progressCalls, listed.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].filePath, listed[i].filePath);
        // Files under 256 bytes stay plain; here that is just clip0 with its 200 bytes.
        Bytes expected = plain[results[i].filePath].size() < 256 ? plain[results[i].filePath]
                                                                  : EncodedForm(plain[results[i].filePath]);
        EXPECT_TRUE(SameBytes(ReadBytes(results[i].filePath), expected));
    }
}

// Scrambling is an XOR, so applying it twice would bring the plain data back. A file handled once
// under each of its names could thus end up wrong without an error being reported.
TEST_P(EncoderFolder, FileReachedByTwoNamesIsChangedOnce) {
    for (bool symbolic : {true, false}) {
        // One thread meets the two names in turn, while four threads may meet them at the same
        // moment.
        for (unsigned threads : {1u, 4u}) {
            SCOPED_TRACE(::testing::Message() << (symbolic ? "symbolic" : "hard") << " links, " << threads << " threads");
            TempFolder linked;
            std::vector<std::pair<std::string, Bytes>> files;
            for (int i = 0; i < 6; ++i) {
                std::string path = linked.File("clip" + std::to_string(i) + ".mp4");
                files.emplace_back(path, PatternBytes(9000 + static_cast<std::size_t>(i) * 100, static_cast<std::uint32_t>(i)));
                WriteBytes(path, files.back().second);
                std::string link = linked.File("link" + std::to_string(i) + ".mp4");
                symbolic ? std::filesystem::create_symlink(path, link) : std::filesystem::create_hard_link(path, link);
            }
            encoder.setThreadCount(threads);
            auto encoded = encoder.encodeAssets(linked.Path().string());
            // Twelve names lead to six files, and the results must hold one entry per file.
            EXPECT_EQ(encoded.size(), files.size());
            for (const AssetData& entry : encoded) EXPECT_TRUE(entry.encoded && !entry.ignored && !entry.error);
            for (const auto& [path, plain] : files) EXPECT_TRUE(SameBytes(ReadBytes(path), EncodedForm(plain)));

            auto decoded = encoder.decodeAssets(linked.Path().string());
            EXPECT_EQ(decoded.size(), files.size());
            for (const auto& [path, plain] : files) EXPECT_TRUE(SameBytes(ReadBytes(path), plain));
        }
    }
}

TEST_P(EncoderFolder, StateListedBeforeAnotherRunChangedTheFileIsDecidedAgain) {
    Bytes plain = PatternBytes(9000, 3);
    const std::string path = folder.File("clip.mp4");
    // The other run uses the opposite variant, so each variant must also accept what the other one
    // wrote.
    Encoder otherRun(!GetParam());
    for (bool encoding : {true, false}) {
        SCOPED_TRACE(encoding ? "encode" : "decode");
        WriteBytes(path, encoding ? plain : EncodedForm(plain));
        auto listed = encoder.listAssets(folder.Path().string());
        ASSERT_EQ(listed.size(), 1u);
        // From here on listed[0] is out of date: it says plain for a file that is now encoded, or
        // the reverse when decoding.
        encoding ? otherRun.encodeAssets(folder.Path().string()) : otherRun.decodeAssets(folder.Path().string());

        AssetData result = encoding ? encoder.encodeAsset(listed[0]) : encoder.decodeAsset(listed[0]);
        // The encoder must look at the file again and not trust the listed state; going by the
        // list would change the data a second time.
        EXPECT_TRUE(result.ignored);
        EXPECT_EQ(result.encoded, encoding);
        EXPECT_FALSE(result.error);
        EXPECT_TRUE(SameBytes(ReadBytes(path), encoding ? EncodedForm(plain) : plain));
    }
}

TEST_P(EncoderFolder, TwoRunsAtOnceChangeEachFileOnce) {
    std::map<std::string, Bytes> plain;
    for (int i = 0; i < 24; ++i) {
        std::string path = folder.File("clip" + std::to_string(i) + ".mp4");
        plain[path] = PatternBytes(5000 + static_cast<std::size_t>(i) * 300, static_cast<std::uint32_t>(i));
        WriteBytes(path, plain[path]);
    }
    // The order matters: the decoding round starts from the files that the encoding round left
    // behind.
    for (bool encoding : {true, false}) {
        SCOPED_TRACE(encoding ? "encode" : "decode");
        Encoder first(GetParam()), second(!GetParam());
        first.setThreadCount(3);
        second.setThreadCount(3);
        std::vector<AssetData> firstResults, secondResults;
        {
            auto run = [&](Encoder& e, std::vector<AssetData>& out) {
                out = encoding ? e.encodeAssets(folder.Path().string()) : e.decodeAssets(folder.Path().string());
            };
            // std::jthread copies its arguments, so std::ref is needed to use the real encoder and
            // fill the outer vector. Both threads join at the end of this block, before the
            // results are read.
            std::jthread a(run, std::ref(first), std::ref(firstResults));
            std::jthread b(run, std::ref(second), std::ref(secondResults));
        }
        std::size_t changed = 0;
        for (const auto* results : {&firstResults, &secondResults}) {
            ASSERT_EQ(results->size(), plain.size());
            for (const AssetData& entry : *results) {
                EXPECT_FALSE(entry.error) << entry.errorReason;
                EXPECT_EQ(entry.encoded, encoding);
                // A file that the other run got to first comes back as ignored. The two runs give
                // 48 entries for 24 files, and exactly 24 of them must count as changed.
                changed += entry.ignored ? 0 : 1;
            }
        }
        EXPECT_EQ(changed, plain.size()) << "each file changed by exactly one of the runs";
        for (const auto& [path, bytes] : plain)
            EXPECT_TRUE(SameBytes(ReadBytes(path), encoding ? EncodedForm(bytes) : bytes));
    }
}

TEST_P(EncoderFolder, FileChangedByAnotherWriterWhileBeingChangedIsRolledBackAndReported) {
    struct Case {
        // 21480 bytes have five whole blocks, or 20480 bytes, scrambled; 20971520 is the smallest
        // length at which only the first 256 bytes are. The cases thus cover both rules.
        std::size_t plainLength;
        bool decoding;
        std::int64_t lengthChange;  // bytes appended (positive) or cut off (negative) by the writer
    };
    const Case cases[] = {
        {5 * 4096 + 1000, false, 3000}, {5 * 4096 + 1000, true, 3000}, {5 * 4096 + 1000, false, -500},
        {5 * 4096 + 1000, true, -500},  {20971520, false, 3000},       {20971520, true, 3000},
        {20971520, false, -500},        {20971520, true, -500},
    };
    const std::string path = folder.File("clip.mp4");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.plainLength << (c.decoding ? " decode, " : " encode, ") << c.lengthChange);
        Bytes plain = PatternBytes(c.plainLength, 21);
        Bytes before = c.decoding ? EncodedForm(plain) : plain;
        WriteBytes(path, before);
        // The rollback must undo the encoder's own change and keep the writer's. Encoding 21480
        // bytes while 3000 arrive must leave 24480 bytes, the old data followed by the new.
        Bytes expected = before;
        if (c.lengthChange > 0) {
            Bytes arriving = PatternBytes(static_cast<std::size_t>(c.lengthChange), 22);
            expected.insert(expected.end(), arriving.begin(), arriving.end());
        } else {
            // The change is negated while still signed and only then cast. Cutting 500 bytes from
            // an encoded file takes the whole 16-byte trailer and 484 bytes of data.
            expected.resize(before.size() - static_cast<std::size_t>(-c.lengthChange));
        }
        // The writer acts as the change first writes to the file.
        bool acted = false;
        FileFaults::SetHook([&](FileStep step, const std::string& stepPath) {
            // Journal writes are skipped so that the writer acts at the first write to the content
            // file itself, and the flag keeps later writes from triggering it again.
            if (!acted && step == FileStep::Write && !ChangeJournal::IsJournalPath(stepPath)) {
                acted = true;
                if (c.lengthChange > 0)
                    std::ofstream(path, std::ios::binary | std::ios::app)
                        .write(reinterpret_cast<const char*>(expected.data() + before.size()), c.lengthChange);
                else
                    std::filesystem::resize_file(path, expected.size());
            }
            return FaultAction::Proceed;
        });
        auto results = c.decoding ? encoder.decodeAssets(folder.Path().string()) : encoder.encodeAssets(folder.Path().string());
        FileFaults::ClearHook();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].error);
        EXPECT_EQ(results[0].errorReason, c.decoding ? "changed while being decoded" : "changed while being encoded");
        // The reported state is the one from before the attempt: still encoded after a failed
        // decode, still plain after a failed encode.
        EXPECT_EQ(results[0].encoded, c.decoding);
        EXPECT_TRUE(SameBytes(ReadBytes(path), expected));
        EXPECT_FALSE(std::filesystem::exists(BasePlatformEncoder::journalPathOf(path)));
    }
}

TEST_P(EncoderFolder, FifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = folder.File("pipe.mp4");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so an
    // encoder that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // describeFile reports the refusal inside the entry, while the two direct calls below throw,
    // and a folder run leaves the FIFO out of its results.
    AssetData entry = encoder.describeFile(fifo);
    EXPECT_TRUE(entry.error);
    EXPECT_EQ(entry.errorReason, "not a regular file");
    EXPECT_THROW(encoder.encodeFile(fifo), ContentIOError);
    EXPECT_THROW(encoder.isFileEncoded(fifo), ContentIOError);
    EXPECT_TRUE(encoder.encodeAssets(folder.Path().string()).empty());
}

// Runs the parameterised tests once with false and once with true; the lambda turns the value into
// a readable suffix in the test name.
INSTANTIATE_TEST_SUITE_P(BothVariants, EncoderFolder, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Android" : "Standalone"; });

}  // namespace
}  // namespace VantorelContentLib
