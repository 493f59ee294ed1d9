// An encode or decode stopped at any step (a crash, or a torn write) is rolled back by the
// next operation, so a file is never left in neither form.
#include "VantorelContentLib/ChangeJournal.h"
#include "VantorelContentLib/Encoder.h"
#include "VantorelContentLib/FileFaults.h"
#include "tests/VantorelContentLib/ContentTestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace VantorelContentLib {
namespace {

using namespace testing;

// Encodes, decodes and roll-backs are stopped at a chosen file step, and the bytes left on disk
// are then compared with the plain and encoded forms. Faults enter through the FileFaults hook:
// in-process tests throw SimulatedCrash or make a step fail, and the later ones kill a forked
// child. The step number n rises until a run finishes without its fault, so no step count is
// written down here. A typical round writes the starting form, runs under the fault, recovers
// without it, then checks the file and its journal.
struct InterruptCase {
    const char* name;
    bool android;
    std::size_t plainLength;
    bool decoding;
};

// Crashes at the n-th file step (or tears the n-th write); reports whether it fired.
class CrashAtStep {
public:
    CrashAtStep(int n, FaultAction action) {
        // Counting starts at 1, and for TornCrash writes alone are counted: with two other steps
        // followed by three writes, n = 3 fires at the fifth step. Once it has fired the count
        // moves past n, so later steps proceed. The hook holds this object's address, which is why
        // the destructor has to clear it.
        FileFaults::SetHook([this, n, action](FileStep step, const std::string&) {
            if (action == FaultAction::TornCrash && step != FileStep::Write) return FaultAction::Proceed;
            if (++count_ != n) return FaultAction::Proceed;
            fired_ = true;
            return action;
        });
    }
    ~CrashAtStep() { FileFaults::ClearHook(); }
    bool Fired() const { return fired_; }

private:
    int count_ = 0;
    bool fired_ = false;
};

// Runs `operation` once per step, crashing at that step, until it completes untouched.
// Returns how many steps the operation has.
int CrashAtEveryStep(FaultAction action, const std::function<void()>& prepare, const std::function<void()>& operation,
                     const std::function<void(int step)>& afterCrash) {
    // There is no upper bound; the loop ends at the first n the operation does not reach. An
    // operation of 4 steps is crashed for n = 1 to 4, runs through at n = 5 and gives 4. That last
    // run is not passed to afterCrash, so callers can check the finished result themselves.
    for (int n = 1;; ++n) {
        prepare();
        bool fired;
        {
            // This scope removes the hook before afterCrash runs, because recovery makes file
            // steps of its own. The fired flag has to be copied out before the object is
            // destroyed.
            CrashAtStep crash(n, action);
            // Just the simulated crash is swallowed; another exception, such as ContentIOError,
            // leaves the loop and fails the test.
            try {
                operation();
            } catch (const SimulatedCrash&) {
            }
            fired = crash.Fired();
        }
        if (!fired) return n - 1;
        afterCrash(n);
    }
}

class InterruptedOperation : public ::testing::TestWithParam<InterruptCase> {
protected:
    InterruptedOperation() : encoder(GetParam().android) {
        // A small chunk splits even the 41960-byte cases into several chunks, so a fault can fall
        // between two of them.
        encoder.platformEncoder().setChunkLength(8192);
        plain = PatternBytes(GetParam().plainLength, 3);
        encoded = EncodedForm(plain);
    }

    // Before and After swap the two forms for decoding cases, so the same test bodies serve both
    // directions.
    const Bytes& Before() const { return GetParam().decoding ? encoded : plain; }
    const Bytes& After() const { return GetParam().decoding ? plain : encoded; }
    void Prepare() { WriteBytes(path, Before()); }
    void Operate() {
        if (GetParam().decoding)
            encoder.decodeFile(path);
        else
            encoder.encodeFile(path);
    }
    bool JournalLeft() const { return std::filesystem::exists(BasePlatformEncoder::journalPathOf(path)); }

    Encoder encoder;
    TempFolder folder;
    // Members are initialised in the order of declaration, so this must stay below folder, which
    // it uses.
    std::string path = folder.File("clip.mp4");
    Bytes plain, encoded;
};

TEST_P(InterruptedOperation, CrashAtAnyStepIsRolledBackByTheNextFolderOperation) {
    for (FaultAction action : {FaultAction::Crash, FaultAction::TornCrash}) {
        int steps = CrashAtEveryStep(
            action, [&] { Prepare(); }, [&] { Operate(); },
            [&](int step) {
                SCOPED_TRACE(::testing::Message() << "crash at step " << step);
                // With a journal the change is undone; without one it never started or is complete.
                bool pending = JournalLeft();
                auto listed = encoder.listAssets(folder.Path().string());
                ASSERT_EQ(listed.size(), 1u);
                // Listing the folder must report the file as an error exactly when a journal is
                // waiting.
                EXPECT_EQ(listed[0].error, pending);
                encoder.recoverAssets(folder.Path().string());
                Bytes now = ReadBytes(path);
                if (pending) {
                    EXPECT_TRUE(SameBytes(now, Before()));
                } else {
                    EXPECT_TRUE(now == Before() || now == After());
                }
                EXPECT_FALSE(JournalLeft());
            });
        EXPECT_GE(steps, 1);
        // The last round ran without a crash, so the operation's full result must be on disk.
        EXPECT_TRUE(SameBytes(ReadBytes(path), After()));
        EXPECT_FALSE(JournalLeft());
    }
}

TEST_P(InterruptedOperation, FailureAtAnyStepLeavesTheFileAsItWas) {
    for (int n = 1;; ++n) {
        Prepare();
        int count = 0;
        // Just the n-th step fails and the later ones proceed, so the operation can still undo its
        // work within the same call.
        FileFaults::SetHook([&](FileStep, const std::string&) {
            return ++count == n ? FaultAction::Fail : FaultAction::Proceed;
        });
        bool failed = false;
        try {
            Operate();
        } catch (const ContentIOError&) {
            failed = true;
        }
        FileFaults::ClearHook();
        SCOPED_TRACE(::testing::Message() << "failure at step " << n);
        // No recovery call comes first: unlike a crash, a failed step has to be cleaned up by the
        // operation itself before it returns or throws.
        EXPECT_FALSE(JournalLeft());
        // Fewer than n steps took place, so nothing failed and the operation completed. With 9
        // steps, n = 10 leaves count at 9 and ends the loop.
        if (count < n) {
            EXPECT_TRUE(SameBytes(ReadBytes(path), After()));
            break;
        }
        // A failed directory sync after the journal is gone cannot undo a finished change.
        EXPECT_TRUE(SameBytes(ReadBytes(path), failed ? Before() : After()));
    }
}

// The lengths cover both modes and the smallest change: 41960 bytes is scrambled by whole blocks,
// 20971520 is the first partial-mode length, and 1000 holds no whole 4096-byte block, so just the
// signature is added or removed.
const InterruptCase Cases[] = {
    {"StandaloneWholeEncode", false, 5 * 8192 + 1000, false},
    {"StandaloneWholeDecode", false, 5 * 8192 + 1000, true},
    {"StandalonePartialEncode", false, 20971520, false},
    {"StandalonePartialDecode", false, 20971520, true},
    {"AndroidWholeEncode", true, 5 * 8192 + 1000, false},
    {"AndroidWholeDecode", true, 5 * 8192 + 1000, true},
    {"AndroidPartialEncode", true, 20971520, false},
    {"AndroidPartialDecode", true, 20971520, true},
    {"SmallFileEncode", false, 1000, false},
    {"SmallFileDecode", true, 1000, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, InterruptedOperation, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InterruptedRollBack, CrashDuringTheRollBackIsRolledBackAgain) {
    Encoder encoder(false);
    encoder.platformEncoder().setChunkLength(8192);
    TempFolder folder;
    std::string path = folder.File("clip.mp4");
    Bytes plain = PatternBytes(4 * 8192 + 100, 9);
    // The encode is stopped at steps 3, 6, 9, 12 and 15, and for each of these the roll-back is
    // crashed at every one of its own steps.
    for (int opStep = 3; opStep <= 16; opStep += 3) {
        CrashAtEveryStep(
            FaultAction::Crash,
            [&] {
                WriteBytes(path, plain);
                // This crash ends with the prepare lambda, so its hook is gone before
                // CrashAtEveryStep sets the one for the roll-back.
                CrashAtStep crash(opStep, FaultAction::Crash);
                try {
                    encoder.encodeFile(path);
                } catch (const SimulatedCrash&) {
                }
                // An encode with fewer than opStep steps would leave nothing to roll back, and the
                // rounds would prove nothing.
                ASSERT_TRUE(crash.Fired());
            },
            [&] { encoder.recoverAssets(folder.Path().string()); },
            [&](int step) {
                SCOPED_TRACE(::testing::Message() << "operation step " << opStep << ", roll-back step " << step);
                // The second recovery runs without a fault and must reach the plain bytes from
                // wherever the first one stopped, even if that one had already restored the data.
                encoder.recoverAssets(folder.Path().string());
                EXPECT_TRUE(SameBytes(ReadBytes(path), plain));
            });
        EXPECT_TRUE(SameBytes(ReadBytes(path), plain));
    }
}

TEST(InterruptedRollBack, NextEncodeRollsBackThenEncodes) {
    Encoder encoder(false);
    encoder.platformEncoder().setChunkLength(8192);
    TempFolder folder;
    std::string path = folder.File("clip.mp4");
    Bytes plain = PatternBytes(3 * 8192, 4);
    WriteBytes(path, plain);
    {
        CrashAtStep crash(7, FaultAction::Crash);
        EXPECT_THROW(encoder.encodeFile(path), SimulatedCrash);
    }
    // recoverAssets is not called first, so the roll-back has to come from encodeAssets. Encoding
    // on top of a half-finished change would not give EncodedForm(plain).
    auto results = encoder.encodeAssets(folder.Path().string());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].encoded);
    EXPECT_FALSE(results[0].error);
    EXPECT_TRUE(SameBytes(ReadBytes(path), EncodedForm(plain)));
}

TEST(InterruptedRollBack, OperationStillRunningIsNotRolledBackFromElsewhere) {
    TempFolder folder;
    std::string path = folder.File("clip.mp4");
    Bytes plain = PatternBytes(3 * 8192, 2);
    WriteBytes(path, plain);
    // Two separate encoders of different variants are used, so the waiting cannot depend on state
    // held inside one Encoder object.
    Encoder running(false), other(true);
    running.platformEncoder().setChunkLength(8192);
    std::vector<AssetData> seenFromElsewhere;
    std::jthread elsewhere;
    int dataWrites = 0;
    FileFaults::SetHook([&](FileStep step, const std::string& stepPath) {
        // Halfway through the running encode, another run tries to recover the folder: it
        // waits for the file's lock, and then finds nothing to roll back.
        if (step == FileStep::Write && stepPath == path && ++dataWrites == 2)
            elsewhere = std::jthread([&] { seenFromElsewhere = other.recoverAssets(folder.Path().string()); });
        return FaultAction::Proceed;
    });
    EXPECT_TRUE(running.encodeFile(path));
    // Joining has to wait until encodeFile has returned: inside the hook it would deadlock, since
    // the other thread waits for the lock this run holds. It also has to come before
    // seenFromElsewhere is read, because that thread fills it.
    elsewhere.join();
    FileFaults::ClearHook();
    // The other run may report nothing or an entry for the file; both are accepted, but an entry
    // must show a finished encode without an error.
    for (const AssetData& entry : seenFromElsewhere) {
        EXPECT_FALSE(entry.error) << entry.errorReason;
        EXPECT_TRUE(entry.encoded);
    }
    EXPECT_TRUE(SameBytes(ReadBytes(path), EncodedForm(plain)));
    EXPECT_FALSE(std::filesystem::exists(BasePlatformEncoder::journalPathOf(path)));
}

TEST(InterruptedRollBack, CrashWhileWorkingThroughASymbolicLinkIsRolledBackFromEitherFolder) {
    TempFolder folder;
    const std::string target = folder.File("media/clip.mp4"), link = folder.File("links/clip.mp4");
    const Bytes plain = PatternBytes(3 * 8192 + 100, 14);
    WriteBytes(target, plain);
    std::filesystem::create_directories(folder.File("links"));
    std::filesystem::create_symlink(target, link);
    Encoder encoder(false);
    encoder.platformEncoder().setChunkLength(8192);
    // The encode goes through the link, and each folder in turn has to lead recovery to the
    // interrupted file.
    for (const char* recoveredFrom : {"media", "links"}) {
        SCOPED_TRACE(recoveredFrom);
        int steps = CrashAtEveryStep(
            FaultAction::Crash, [&] { WriteBytes(target, plain); }, [&] { encoder.encodeFile(link); },
            [&](int step) {
                SCOPED_TRACE(::testing::Message() << "crash at step " << step);
                // The state is asked of the target before recovery and of the link afterwards, so
                // both names must lead to the same journal.
                bool pending = BasePlatformEncoder::hasInterruptedOperation(target);
                EXPECT_EQ(encoder.recoverAssets(folder.File(recoveredFrom)).size(), pending ? 1u : 0u);
                Bytes now = ReadBytes(target);
                EXPECT_TRUE(pending ? now == plain : (now == plain || now == EncodedForm(plain)));
                EXPECT_FALSE(BasePlatformEncoder::hasInterruptedOperation(link));
            });
        // This shows that the loop crashed at more than four steps and did not end early on an
        // encode that did little.
        EXPECT_GT(steps, 4);
    }
}

TEST(InterruptedRollBack, JournalWrittenWithAnotherKeyIsReportedAndKept) {
    TempFolder folder;
    std::string path = folder.File("clip.mp4");
    WriteBytes(path, PatternBytes(3 * 8192, 6));
    Encoder encoder(false);
    encoder.platformEncoder().setChunkLength(8192);
    {
        CrashAtStep crash(12, FaultAction::Crash);
        EXPECT_THROW(encoder.encodeFile(path), SimulatedCrash);
    }
    // The bytes are kept as the crash left them, so that the attempt with the other key can be
    // shown to change nothing.
    Bytes interrupted = ReadBytes(path);
    Encoder otherKey(false, EncoderSettings{"0123456789abcdef"});
    auto recovered = otherKey.recoverAssets(folder.Path().string());
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_TRUE(recovered[0].error);
    EXPECT_TRUE(SameBytes(ReadBytes(path), interrupted));
    // Recovery with the original key must still succeed, which shows that the refused attempt kept
    // the journal as well as the data.
    encoder.recoverAssets(folder.Path().string());
    EXPECT_TRUE(SameBytes(ReadBytes(path), PatternBytes(3 * 8192, 6)));
}

TEST(InterruptedRollBack, JournalThatDoesNotMatchItsFileIsReportedAndKept) {
    Encoder encoder(false);
    TempFolder folder;
    std::string path = folder.File("clip.mp4");
    WriteBytes(path, PatternBytes(9000));
    {
        // After the journal's first record, before its chunk is written.
        CrashAtStep crash(7, FaultAction::Crash);
        EXPECT_THROW(encoder.encodeFile(path), SimulatedCrash);
    }
    // The journal describes a 9000-byte file, but 100000 different bytes now stand under the same
    // name. Writing the journal's data back would damage them, so recovery must report an error
    // and leave both files in place.
    Bytes replaced = PatternBytes(100000, 5);
    WriteBytes(path, replaced);
    auto recovered = encoder.recoverAssets(folder.Path().string());
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_TRUE(recovered[0].error);
    EXPECT_TRUE(SameBytes(ReadBytes(path), replaced));
    EXPECT_TRUE(std::filesystem::exists(BasePlatformEncoder::journalPathOf(path)));
}

}  // namespace
}  // namespace VantorelContentLib

namespace VantorelContentLib {
namespace {

using namespace testing;

// Runs `operation` in a child process that is killed with SIGKILL at its n-th file step, as a
// user's kill -9 would: nothing of it runs after that point. `atStep` is called at every step
// before, in the child. Returns whether the child was killed (false: it finished first).
bool KilledAtStep(int n, const std::function<void()>& operation,
                  const std::function<void(FileStep, const std::string&)>& atStep = nullptr) {
    // The child works on a copy of the parent's memory, so its hook and counters do not reach the
    // parent, while its file changes do.
    pid_t child = ::fork();
    if (child == 0) {
        int count = 0;
        FileFaults::SetHook([&](FileStep step, const std::string& path) {
            // The kill comes before atStep, so with n = 2 the callback sees step 1 alone. SIGKILL
            // cannot be caught, so no destructor or handler tidies up.
            if (++count == n) ::kill(::getpid(), SIGKILL);
            if (atStep) atStep(step, path);
            return FaultAction::Proceed;
        });
        // Nothing may escape into the test runner's copy in the child. Leaving through _exit also
        // skips destructors, so the child does not delete the temporary folder the parent still
        // uses.
        try {
            operation();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ran to its end exits normally and gives false, which is what ends the callers'
    // loops.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(KilledOperation, FileReachedByTwoNamesIsInOneFormAfterAKillAtAnyStep) {
    TempFolder folder;
    const std::string path = folder.File("clip.mp4");
    const Bytes plain = PatternBytes(5 * 8192 + 1000, 12);
    const Bytes encoded = EncodedForm(plain);
    WriteBytes(path, plain);
    std::filesystem::create_symlink(path, folder.File("clip-symbolic.mp4"));
    // The folder now offers one file under three names, and three threads may reach them together.
    // Encoding it once per name would give bytes that match neither form below.
    std::filesystem::create_hard_link(path, folder.File("clip-hard.mp4"));
    Encoder encoder(false);
    encoder.platformEncoder().setChunkLength(8192);
    encoder.setThreadCount(3);
    int n = 1;
    for (;; ++n) {
        WriteBytes(path, plain);  // rewritten in place: the links stay
        bool killed = KilledAtStep(n, [&] { encoder.encodeAssets(folder.Path().string()); });
        SCOPED_TRACE(::testing::Message() << "killed at step " << n);
        // Recovery from the other names finds the journal the killed run left.
        encoder.recoverAssets(folder.File("clip-hard.mp4"));
        encoder.recoverAssets(folder.File("clip-symbolic.mp4"));
        Bytes now = ReadBytes(path);
        EXPECT_TRUE(now == plain || now == encoded) << SameBytes(now, plain).message();
        EXPECT_FALSE(std::filesystem::exists(BasePlatformEncoder::journalPathOf(path)));
        // The loop is left after the checks, so the run that was not killed is verified too.
        if (!killed) break;
    }
    // If the first run had finished unkilled, n would still be 1 and no interruption would have
    // been tested.
    EXPECT_GT(n, 1);
    EXPECT_TRUE(SameBytes(ReadBytes(path), encoded));
}

TEST(KilledOperation, GrowingFileKeepsItsNewBytesAndItsFormAfterAKillAtAnyStep) {
    struct Case {
        const char* name;
        bool android;
        std::size_t plainLength;
        bool decoding;
    };
    const Case cases[] = {
        {"standalone whole encode", false, 5 * 8192 + 1000, false},
        {"standalone whole decode", false, 5 * 8192 + 1000, true},
        {"android partial encode", true, 20971520, false},
        {"android partial decode", true, 20971520, true},
    };
    const Bytes arriving = PatternBytes(3000, 77);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File("clip.mp4");
        const Bytes plain = PatternBytes(c.plainLength, 13);
        const Bytes before = c.decoding ? EncodedForm(plain) : plain;
        // For the whole-mode encode this is 41960 plain bytes followed by the 3000 new ones. In
        // the decoding cases the new bytes follow the signature, which then no longer ends the
        // file.
        Bytes grown = before;
        grown.insert(grown.end(), arriving.begin(), arriving.end());
        Encoder encoder(c.android);
        encoder.platformEncoder().setChunkLength(8192);
        // Another writer appends to the file when the change first writes to it.
        auto appendOnFirstWrite = [&, appended = false](FileStep step, const std::string& stepPath) mutable {
            // Journal writes are passed over, so the append happens when the operation is about to
            // write to the file itself.
            if (appended || step != FileStep::Write || ChangeJournal::IsJournalPath(stepPath)) return;
            appended = true;
            // The temporary stream is closed at the end of the statement, so the new bytes are in
            // the file before the hook lets the write go on.
            std::ofstream(path, std::ios::binary | std::ios::app)
                .write(reinterpret_cast<const char*>(arriving.data()), static_cast<std::streamsize>(arriving.size()));
        };
        for (int n = 1;; ++n) {
            WriteBytes(path, before);
            bool killed = KilledAtStep(
                n, [&] { c.decoding ? encoder.decodeFile(path) : encoder.encodeFile(path); }, appendOnFirstWrite);
            SCOPED_TRACE(::testing::Message() << "killed at step " << n);
            encoder.recoverAssets(folder.Path().string());
            Bytes now = ReadBytes(path);
            // A kill before the append leaves the old bytes; after it, the old form with the new
            // bytes at its end is expected.
            EXPECT_TRUE(now == before || now == grown) << SameBytes(now, grown).message();
            EXPECT_FALSE(std::filesystem::exists(BasePlatformEncoder::journalPathOf(path)));
            if (!killed) {
                // Even a run that was not killed must end here: the change is given up because the
                // file grew, and the new bytes are kept.
                EXPECT_TRUE(SameBytes(now, grown));
                break;
            }
        }
    }
}

}  // namespace
}  // namespace VantorelContentLib
