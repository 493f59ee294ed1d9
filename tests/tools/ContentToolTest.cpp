// tidewander-content: commands, output forms and exit status.
#include "tools/ContentTool.h"

#include "VantorelContentLib/AssetData.h"
#include "VantorelContentLib/FileFaults.h"
#include "platform/engine/Json.h"
#include "tests/VantorelContentLib/ContentTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

namespace tools {
namespace {

using namespace VantorelContentLib::testing;
using VantorelContentLib::AssetData;

// What one run of the tool leaves behind. The two streams are kept apart, so a test can tell on
// which of them a message came.
struct ToolRun {
    int status;
    std::string out, err;
};

// Runs the tool inside the test process, with the arguments a shell would pass after the program's
// name. An exception from the tool is not caught here, which the tests of simulated crashes rely
// on.
ToolRun RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), "tidewander-content");
    std::vector<const char*> argv;
    // The pointers refer to the strings in args, so args must not change from here until Run has
    // returned.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    ContentTool tool(out, err, /*progressOnTerminal=*/false);
    int status = tool.Run(static_cast<int>(argv.size()), argv.data());
    return {status, out.str(), err.str()};
}

// Reads output that must hold one JSON object on each line. Any other line throws, so a summary
// straying onto standard output fails the test that calls this.
std::vector<AssetData> JsonEntries(const std::string& out) {
    std::vector<AssetData> entries;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        auto entry = engine::JsonUtility::FromJson<AssetData>(line);
        if (!entry) throw std::runtime_error("not an entry: " + line);
        entries.push_back(*entry);
    }
    return entries;
}

// Follows one folder through encode, status and decode. The ten-byte file is the one encode is
// expected to skip and status to count as plain.
TEST(ContentTool, EncodesAndDecodesAFolderRecursivelyAndSummarises) {
    TempFolder folder;
    Bytes clip = PatternBytes(10000), song = PatternBytes(6000, 2);
    WriteBytes(folder.File("clip.mp4"), clip);
    WriteBytes(folder.File("music/song.mp3"), song);
    WriteBytes(folder.File("tiny.mp4"), PatternBytes(10));

    ToolRun encoded = RunTool({"encode", folder.Path().string()});
    EXPECT_EQ(encoded.status, ContentTool::ExitDone) << encoded.err;
    EXPECT_NE(encoded.out.find("3 files: 2 encoded, 1 skipped, 0 failed"), std::string::npos) << encoded.out;
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("music/song.mp3")), EncodedForm(song)));

    ToolRun status = RunTool({"status", folder.Path().string()});
    EXPECT_NE(status.out.find("3 files: 2 encoded, 1 plain, 0 failed"), std::string::npos) << status.out;

    // Only mp4 files are decoded here, so the song must still be in its encoded form afterwards.
    // The thread option comes after the folder to show that options may follow paths.
    ToolRun decoded = RunTool({"decode", "--ext", "mp4", folder.Path().string(), "-j", "3"});
    EXPECT_EQ(decoded.status, ContentTool::ExitDone);
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("clip.mp4")), clip));
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("music/song.mp3")), EncodedForm(song)));
}

TEST(ContentTool, JsonWritesOneObjectPerEntryAndKeepsTheSummaryOffStandardOutput) {
    TempFolder folder;
    WriteBytes(folder.File("a.mp4"), PatternBytes(300));
    // Written in encoded form from the start, so list has to tell the two files apart by what they
    // hold. The capital extension must not keep the file out of the listing.
    WriteBytes(folder.File("b.MP4"), EncodedForm(PatternBytes(300)));
    ToolRun run = RunTool({"list", "--json", folder.Path().string()});
    ASSERT_EQ(run.status, ContentTool::ExitDone);
    auto entries = JsonEntries(run.out);
    ASSERT_EQ(entries.size(), 2u);
    for (const AssetData& entry : entries) EXPECT_EQ(entry.encoded, entry.fileName == "b");
    EXPECT_NE(run.err.find("2 files"), std::string::npos);
}

// The expected bytes are made from the same sixteen characters as the key file holds, and the
// built-in key plays no part in them.
TEST(ContentTool, KeyFileReplacesTheBuiltInKey) {
    TempFolder folder;
    const std::string key = "fedcba9876543210";
    WriteBytes(folder.File("key"), Bytes(key.begin(), key.end()));
    Bytes plain = PatternBytes(4096);
    WriteBytes(folder.File("clip.mp4"), plain);
    ToolRun run = RunTool({"encode", "--key-file", folder.File("key"), folder.File("clip.mp4")});
    EXPECT_EQ(run.status, ContentTool::ExitDone);
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("clip.mp4")), EncodedForm(plain, key)));
}

TEST(ContentTool, BadUsageExitsWithTwo) {
    TempFolder folder;
    WriteBytes(folder.File("short-key"), Bytes(5, 'k'));
    // In turn: no command, an unknown command, no path, zero threads, a key file of five bytes and
    // a key file that does not exist. Where a folder is given it exists, so the path cannot be the
    // reason for the refusal.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"shuffle", folder.Path().string()},
        {"encode"},
        {"list", "--threads", "0", folder.Path().string()},
        {"encode", "--key-file", folder.File("short-key"), folder.Path().string()},
        {"encode", "--key-file", folder.File("absent-key"), folder.Path().string()},
    };
    for (const auto& args : cases) {
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, ContentTool::ExitBadUsage) << ::testing::PrintToString(args);
    }
}

TEST(ContentTool, SomeFailedEntriesExitWithOne) {
    TempFolder folder;
    WriteBytes(folder.File("clip.mp4"), PatternBytes(5000));
    // Makes each write step fail and lets the other steps through, so the tool starts normally and
    // fails on the entry itself.
    VantorelContentLib::FileFaults::SetHook([](VantorelContentLib::FileStep step, const std::string&) {
        return step == VantorelContentLib::FileStep::Write ? VantorelContentLib::FaultAction::Fail
                                                           : VantorelContentLib::FaultAction::Proceed;
    });
    ToolRun failed = RunTool({"encode", folder.Path().string()});
    // The hook does not belong to one run of the tool. It is cleared before the next run, which
    // has to fail for its own reason.
    VantorelContentLib::FileFaults::ClearHook();
    EXPECT_EQ(failed.status, ContentTool::ExitSomeFailed);
    EXPECT_NE(failed.out.find("FAILED"), std::string::npos);

    // A path that does not exist counts as a failed entry, not as bad usage: the command itself
    // was well formed.
    ToolRun missing = RunTool({"list", folder.File("absent")});
    EXPECT_EQ(missing.status, ContentTool::ExitSomeFailed);
}

// A crash is simulated in the middle of an encode, then status must notice it and recover must
// bring the original bytes back.
TEST(ContentTool, RecoverRollsBackAnInterruptedEncode) {
    TempFolder folder;
    Bytes plain = PatternBytes(9000);
    WriteBytes(folder.File("clip.mp4"), plain);
    int steps = 0;
    VantorelContentLib::FileFaults::SetHook([&](VantorelContentLib::FileStep, const std::string&) {
        // Seven file steps go through and the eighth crashes. The eighth has to fall after the
        // encode has left its trace on disk and before it is finished, so choose the number anew
        // if the encode's steps change. The status check below shows whether it still fits.
        return ++steps == 8 ? VantorelContentLib::FaultAction::Crash : VantorelContentLib::FaultAction::Proceed;
    });
    EXPECT_THROW(RunTool({"encode", folder.Path().string()}), VantorelContentLib::SimulatedCrash);
    VantorelContentLib::FileFaults::ClearHook();

    // Status only reports the interrupted operation. It must not repair it, since recover still
    // has to find exactly one to roll back.
    ToolRun status = RunTool({"status", folder.Path().string()});
    EXPECT_EQ(status.status, ContentTool::ExitSomeFailed);
    EXPECT_NE(status.out.find("interrupted operation"), std::string::npos) << status.out;
    ToolRun recovered = RunTool({"recover", folder.Path().string()});
    EXPECT_EQ(recovered.status, ContentTool::ExitDone);
    EXPECT_NE(recovered.out.find("1 interrupted operations rolled back"), std::string::npos) << recovered.out;
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("clip.mp4")), plain));
}

// Encodes one clip with each key file and compares it with the form made by the key expected from
// that file, or with the untouched original where the file is refused.
TEST(ContentTool, KeyFileIsTakenAsItIsUnlessOneLineEndingFollowsSixteenBytes) {
    struct Case {
        const char* name;
        std::string contents;
        std::string key;  // empty: refused
    };
    // Length alone does not decide. Fifteen letters and a line feed make sixteen bytes, so the
    // line feed is part of the key. Sixteen characters with CR LF are eighteen bytes and lose the
    // ending, while the same sixteen with two line feeds are also eighteen bytes but are refused.
    const Case cases[] = {
        {"sixteen bytes ending in a line feed", "abcdefghijklmno\n", "abcdefghijklmno\n"},
        {"sixteen bytes", "0123456789abcdef", "0123456789abcdef"},
        {"and a line feed", "0123456789abcdef\n", "0123456789abcdef"},
        {"and a carriage return", "0123456789abcdef\r", "0123456789abcdef"},
        {"and CR LF", "0123456789abcdef\r\n", "0123456789abcdef"},
        {"and two line feeds", "0123456789abcdef\n\n", ""},
        {"and a blank", "0123456789abcdef ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, because a successful run encodes the clip in place.
        TempFolder folder;
        WriteBytes(folder.File("key"), Bytes(c.contents.begin(), c.contents.end()));
        Bytes plain = PatternBytes(4096);
        WriteBytes(folder.File("clip.mp4"), plain);
        ToolRun run = RunTool({"encode", "--key-file", folder.File("key"), folder.File("clip.mp4")});
        if (c.key.empty()) {
            EXPECT_EQ(run.status, ContentTool::ExitBadUsage);
            // A refused key must be noticed before the clip is touched.
            EXPECT_TRUE(SameBytes(ReadBytes(folder.File("clip.mp4")), plain));
        } else {
            EXPECT_EQ(run.status, ContentTool::ExitDone) << run.err;
            EXPECT_TRUE(SameBytes(ReadBytes(folder.File("clip.mp4")), EncodedForm(plain, c.key)));
        }
    }
}

TEST(ContentTool, NonRegularFileIsRefusedWithAClearErrorAndTheOtherArgumentsGoOn) {
    TempFolder folder;
    // Opening a named pipe for reading normally blocks until somebody writes to it, so a tool that
    // opened it would hang here. Its mp4 extension keeps it from being passed over for its name.
    ASSERT_EQ(::mkfifo(folder.File("pipe.mp4").c_str(), 0644), 0);
    Bytes plain = PatternBytes(5000);
    WriteBytes(folder.File("clip.mp4"), plain);
    // The pipe comes first, so the encoded clip proves that the tool went on after the refusal.
    ToolRun run = RunTool({"encode", folder.File("pipe.mp4"), folder.File("clip.mp4")});
    EXPECT_EQ(run.status, ContentTool::ExitSomeFailed);
    EXPECT_NE(run.err.find("not a regular file or folder: " + folder.File("pipe.mp4")), std::string::npos) << run.err;
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File("clip.mp4")), EncodedForm(plain)));
}

TEST(ContentTool, JsonWritesNamesThatAreNotUtf8WithTheirBytesEscapedAndGoesOn) {
    TempFolder folder;
    // The bytes ff and c0 never occur in well-formed UTF-8, yet Linux allows them in file names.
    const std::string badName = "bad\xff\xc0name.mp4";
    WriteBytes(folder.File(badName), PatternBytes(5000));
    WriteBytes(folder.File("good.mp4"), PatternBytes(6000));
    // The good file is named twice, through its folder and by itself, so three lines are expected:
    // one for the bad name and two for the good one.
    ToolRun run = RunTool({"encode", "--json", folder.Path().string(), folder.File("good.mp4")});
    EXPECT_EQ(run.status, ContentTool::ExitDone) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> badLines, goodLines;
    for (std::string line; std::getline(lines, line);)
        (line.find("bad\\udcff\\udcc0name") != std::string::npos ? badLines : goodLines).push_back(line);
    // The name once in filePath and once, without its extension, in fileName.
    ASSERT_EQ(badLines.size(), 1u) << run.out;
    EXPECT_NE(badLines[0].find("\"fileName\":\"bad\\udcff\\udcc0name\""), std::string::npos) << badLines[0];
    ASSERT_EQ(goodLines.size(), 2u) << run.out;  // the folder's entry and the file's own
    // Both entries must say encoded, although the file is encoded only once.
    for (const AssetData& entry : JsonEntries(goodLines[0] + "\n" + goodLines[1])) EXPECT_TRUE(entry.encoded);
    EXPECT_TRUE(SameBytes(ReadBytes(folder.File(badName)), EncodedForm(PatternBytes(5000))));
}

TEST(ContentTool, ErrorLinesGiveTheReasonAndPointAtRecoverOnlyWhenARollBackIsNeeded) {
    using VantorelContentLib::FaultAction;
    using VantorelContentLib::FileFaults;
    using VantorelContentLib::FileStep;
    // One way for an encode to fail. The prepare function sets the failure up before the run, and
    // reason is the text that must follow the clip's path on the error line.
    struct Case {
        const char* name;
        std::function<void(const std::string& clip, const std::string& otherKeyFile)> prepare;
        std::string reason;
        bool pointsAtRecover;
    };
    const Case cases[] = {
        {"disk full",
         [](const std::string&, const std::string&) {
             FileFaults::SetHook([](FileStep step, const std::string&) {
                 return step == FileStep::Write ? FaultAction::Fail : FaultAction::Proceed;
             });
         },
         "No space left on device", false},
        {"grows meanwhile",
         [](const std::string& clip, const std::string&) {
             // The clip grows once, at its first write step, from 9000 to 9019 bytes. The step
             // itself proceeds, so the tool has to notice the change on its own. The path is
             // captured by value because the hook is still used after prepare has returned.
             FileFaults::SetHook([clip, grown = false](FileStep step, const std::string& path) mutable {
                 if (!grown && step == FileStep::Write && path == clip) {
                     grown = true;
                     // The temporary stream is closed at the end of this statement, so the added
                     // bytes are in the file before the tool goes on.
                     std::ofstream(clip, std::ios::binary | std::ios::app) << "more bytes arriving";
                 }
                 return FaultAction::Proceed;
             });
         },
         "changed while being encoded", false},
        {"journal of another key",
         [](const std::string& clip, const std::string& otherKeyFile) {
             int steps = 0;
             // The hook refers to the local counter, so it has to be cleared before this function
             // returns.
             FileFaults::SetHook([&steps](FileStep, const std::string&) {
                 return ++steps == 8 ? FaultAction::Crash : FaultAction::Proceed;
             });
             // Leaves a half-done encode made with the key of sixteen k characters. The run in the
             // loop below uses the built-in key and meets that leftover.
             EXPECT_THROW(RunTool({"encode", "--key-file", otherKeyFile, clip}), VantorelContentLib::SimulatedCrash);
             FileFaults::ClearHook();
         },
         "was being changed with another key", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string clip = folder.File("clip.mp4");
        WriteBytes(clip, PatternBytes(9000));
        WriteBytes(folder.File("key"), Bytes(16, 'k'));
        c.prepare(clip, folder.File("key"));
        ToolRun run = RunTool({"encode", folder.Path().string()});
        // Hooks set by the first two cases stay active through the run above and end here, before
        // the next case prepares its own.
        FileFaults::ClearHook();
        EXPECT_EQ(run.status, ContentTool::ExitSomeFailed);
        EXPECT_NE(run.out.find("FAILED   " + clip + ": " + c.reason), std::string::npos) << run.out;
        // Checked both ways: the hint must appear when a roll back is needed and must be absent
        // otherwise.
        EXPECT_EQ(run.out.find("recover") != std::string::npos, c.pointsAtRecover) << run.out;
    }
}

}  // namespace
}  // namespace tools
