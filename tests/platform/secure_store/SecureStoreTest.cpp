/*
 * Exercises an encrypted key-value store kept as a key file and a store file in one folder. Most
 * tests write through one store object, then open another on the same folder, so that what is
 * checked comes from disk and not from memory. The rest put the files under stress: damage,
 * unwritable folders, competing threads, a process killed in mid-write and a full disk. The rule
 * behind them is that a Set reported as successful survives, while a refused one leaves the
 * earlier value readable.
 */
#include "platform/secure_store.h"

#include "platform/engine/Log.h"

#include "tests/support/DiskFullChild.h"
#include "tests/support/KillHarness.h"
#include "tests/support/Unprivileged.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <thread>

using platform::SecureStore;
namespace fs = std::filesystem;

namespace {

class SecureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep parallel runs apart. The folder is only cleared, not
        // created, so the first store in a test starts without one.
        folder_ = fs::temp_directory_path() /
                  ("tw_secure_store_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path KeyFile() const { return folder_ / SecureStore::kKeyFileName; }
    fs::path StoreFile() const { return folder_ / SecureStore::kStoreFileName; }

    // A file that cannot be opened reads as an empty string.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder_;
};

TEST_F(SecureStoreTest, Values_SurviveANewStoreOnTheSameFolder) {
    {
        SecureStore store(folder_);
        EXPECT_FALSE(store.Get("authKey"));
        ASSERT_TRUE(store.Set("authKey", "token-1"));
        ASSERT_TRUE(store.Set("password", "p\xC3\xA4ss"));
        ASSERT_TRUE(store.Set("authKey", "token-2"));
        // An empty value is still a value: Get must return "" for it after reopening, and nothing
        // for a key that was never set.
        ASSERT_TRUE(store.Set("empty", ""));
    }
    SecureStore reopened(folder_);
    EXPECT_EQ(reopened.Get("authKey"), "token-2");
    EXPECT_EQ(reopened.Get("password"), "p\xC3\xA4ss");
    EXPECT_EQ(reopened.Get("empty"), "");
    EXPECT_FALSE(reopened.Get("other"));
}

TEST_F(SecureStoreTest, Delete_RemovesOnlyThatKeyForGood) {
    {
        SecureStore store(folder_);
        ASSERT_TRUE(store.Set("authKey", "token"));
        ASSERT_TRUE(store.Set("password", "secret"));
        EXPECT_TRUE(store.Delete("authKey"));
        // Deleting a key that does not exist counts as success, since the wanted state already
        // holds.
        EXPECT_TRUE(store.Delete("never-set"));
        EXPECT_FALSE(store.Get("authKey"));
    }
    SecureStore reopened(folder_);
    EXPECT_FALSE(reopened.Get("authKey"));
    EXPECT_EQ(reopened.Get("password"), "secret");
}

TEST_F(SecureStoreTest, Files_HoldNoPlaintextAndAreReadableByTheOwnerOnly) {
    // With no umask in force, the permissions seen below are the store's own doing; a file created
    // with mode 0666 would keep it and fail the check.
    mode_t previous = umask(0);
    {
        SecureStore store(folder_);
        ASSERT_TRUE(store.Set("password", "correct horse battery staple"));
    }
    umask(previous);
    const std::string sealed = Read(StoreFile());
    EXPECT_EQ(sealed.find("correct horse"), std::string::npos);
    // Key names must be hidden too, not just the values.
    EXPECT_EQ(sealed.find("password"), std::string::npos);
    for (const auto& file : {KeyFile(), StoreFile()}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    // Temporary names carry ".tmp", so this shows that finished writes leave none behind.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SecureStoreTest, WrongKeyOrDamagedFile_ReadsAsAbsentWithAWarning) {
    // Each fault runs after the store that wrote the value is gone. The first two leave the store
    // file intact and change the key; the others keep the key and alter the store file, down to a
    // single flipped bit in its middle byte.
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"other key", [&] { Write(KeyFile(), std::string(32, 'k')); }},
        {"damaged key file", [&] { Write(KeyFile(), "short"); }},
        {"flipped byte",
         [&] {
             std::string bytes = Read(StoreFile());
             bytes[bytes.size() / 2] ^= 0x01;
             Write(StoreFile(), bytes);
         }},
        {"cut short", [&] { Write(StoreFile(), Read(StoreFile()).substr(0, 20)); }},
        {"emptied", [&] { Write(StoreFile(), ""); }},
    };
    for (const auto& [name, damage] : faults) {
        SCOPED_TRACE(name);
        fs::remove_all(folder_);
        {
            SecureStore store(folder_);
            ASSERT_TRUE(store.Set("authKey", "token"));
        }
        damage();
        // Capture has to begin before the store is constructed, or a warning logged while opening
        // would be lost.
        engine::LogCapture log;
        SecureStore damaged(folder_);
        EXPECT_FALSE(damaged.Get("authKey"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Secure store"));

        // The next write replaces what could not be read.
        ASSERT_TRUE(damaged.Set("authKey", "fresh"));
        EXPECT_EQ(SecureStore(folder_).Get("authKey"), "fresh");
    }
}

TEST_F(SecureStoreTest, FailedWrite_KeepsThePreviousValueOnDiskAndInMemory) {
    {
        SecureStore store(folder_);
        ASSERT_TRUE(store.Set("authKey", "old"));
    }
    // A folder that cannot be written: no temporary file can be made in it.
    testing_support::HandToUnprivilegedUser(folder_);
    // Mode 0500 lets the owner list and read but not create files. Root is not bound by these
    // bits, so the checks run as an unprivileged user.
    fs::permissions(folder_, fs::perms(0500));
    std::string failure = testing_support::AsUnprivilegedUser([&] {
        // Problems are gathered as text and returned, so the assertion is made outside the
        // unprivileged call and names every step that went wrong.
        std::string f;
        engine::LogCapture log;
        SecureStore store(folder_);
        if (store.Get("authKey") != "old") f += "old value not read; ";
        if (store.Set("authKey", "new")) f += "set reported success; ";
        if (store.Delete("authKey")) f += "delete reported success; ";
        if (!log.Contains(engine::LogLevel::Error, "could not be written")) f += "no error; ";
        if (store.Get("authKey") != "old") f += "old value not kept in memory; ";
        return f;
    });
    // Write permission has to come back before TearDown can delete the folder's contents.
    fs::permissions(folder_, fs::perms(0700));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(SecureStore(folder_).Get("authKey"), "old");
}

TEST_F(SecureStoreTest, ConcurrentWriters_LoseNoValueAndLeaveNoTemporaryFileBehind) {
    { SecureStore first(folder_); }
    constexpr int kWrites = 50;
    std::atomic<int> failed{0};
    // Each thread has its own store object and its own key names, so the threads share nothing but
    // the folder. All 100 values, app0 to app49 and tool0 to tool49, must survive; a store that
    // saved only its own view would erase the other's.
    auto writer = [&](const std::string& prefix) {
        SecureStore store(folder_);
        for (int i = 0; i < kWrites; ++i)
            if (!store.Set(prefix + std::to_string(i), "value")) ++failed;
    };
    std::thread app(writer, "app"), tool(writer, "tool");
    app.join();
    tool.join();
    EXPECT_EQ(failed, 0);
    engine::LogCapture log;
    SecureStore reader(folder_);
    EXPECT_FALSE(log.Contains("could not be opened"));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(reader.Get("app" + std::to_string(i)), "value");
        EXPECT_EQ(reader.Get("tool" + std::to_string(i)), "value");
    }
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SecureStoreTest, TwoStoresOnOneFolder_EachWriteKeepsTheOthersValues) {
    SecureStore app(folder_);
    SecureStore tool(folder_);
    ASSERT_TRUE(app.Set("authKey", "token"));
    ASSERT_TRUE(tool.Set("deviceId", "d-1"));
    ASSERT_TRUE(tool.Delete("never-set"));
    // The tool store was opened before this value was written, so it can only have picked it up
    // from disk during its own later operations.
    EXPECT_EQ(tool.Get("authKey"), "token");
    // The app store never set this key itself; the delete has to act on what the file holds now,
    // not on what was there when the store was opened.
    ASSERT_TRUE(app.Delete("deviceId"));
    SecureStore reader(folder_);
    EXPECT_EQ(reader.Get("authKey"), "token");
    EXPECT_FALSE(reader.Get("deviceId"));
}

TEST_F(SecureStoreTest, StoresStartingTogetherOnAnEmptyFolder_AgreeOnOneKey) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(folder_);
        std::atomic<int> ready{0};
        // Acts as a starting gate: each thread counts itself in and spins until both have arrived,
        // so the two constructors overlap as closely as possible on an empty folder.
        auto start = [&](const std::string& value) {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            SecureStore store(folder_);
            EXPECT_TRUE(store.Set("authKey", value));
        };
        std::thread app(start, "app"), tool(start, "tool");
        app.join();
        tool.join();
        engine::LogCapture log;
        auto value = SecureStore(folder_).Get("authKey");
        // Either writer may finish last, so both values are right. What must not happen is two
        // different keys, which could leave a store file that the surviving key file cannot open.
        EXPECT_TRUE(value == "app" || value == "tool");
        EXPECT_FALSE(log.Contains("could not be opened"));
    }
}

TEST_F(SecureStoreTest, Opening_RemovesTemporaryFilesNoWriterHoldsAnyMore) {
    { SecureStore first(folder_); }
    const fs::path stale = StoreFile().string() + ".tmp-a1b2c3";
    const fs::path staleKey = KeyFile().string() + ".tmp-d4e5f6";
    const fs::path live = StoreFile().string() + ".tmp-g7h8i9";
    // Contains ".tmp-" but starts with neither of the store's file names, so cleaning up must
    // leave it alone.
    const fs::path unrelated = folder_ / "notes.tmp-1";
    for (const auto& file : {stale, staleKey, live, unrelated}) Write(file, "partial");
    // The lock stands for a writer still at work on this file. A flock belongs to the open file
    // description, so it also blocks another open of the file in this process, and the descriptor
    // has to stay open until the checks are done.
    int writing = open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(writing, LOCK_EX), 0);

    SecureStore store(folder_);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleKey));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_TRUE(store.Set("authKey", "token"));
    close(writing);
}

}  // namespace

namespace {

// Killed at random points while it writes, the store keeps every write it confirmed and never
// reads anything but a value it wrote.
TEST_F(SecureStoreTest, KilledWhileWriting_KeepsEveryConfirmedWriteAndReadsNoGarbage) {
    // The fixed seed gives the same sequence of random numbers on every run, though the exact
    // moment of each kill still varies.
    std::mt19937 random(424242);
    std::int64_t confirmed = 0;
    for (int kill = 0; kill < 20; ++kill) {
        // One to ten steps beyond what is already stored, so every round makes progress before the
        // kill.
        const std::int64_t target = confirmed + 1 + random() % 10;
        const std::int64_t heard = testing_support::RunAndKill(target, [&](const auto& report) {
            engine::LogCapture quiet(false);
            SecureStore store(folder_);
            // Each child resumes after the step on disk, or at 1 when nothing is stored yet.
            const std::int64_t first = std::stoll(store.Get("step").value_or("0")) + 1;
            // A step is reported only after both writes succeed, "step" first and "authKey"
            // second; the check on the key below depends on this order.
            for (std::int64_t step = first; step < first + 10000; ++step)
                if (store.Set("step", std::to_string(step)) && store.Set("authKey", "key-" + std::to_string(step)))
                    report(step);
        });
        ASSERT_GE(heard, target) << "the child stopped before it was killed";
        engine::LogCapture quiet(false);
        SecureStore reopened(folder_);
        SCOPED_TRACE(::testing::Message() << "kill " << kill << " after step " << heard);
        const auto step = reopened.Get("step");
        ASSERT_TRUE(step.has_value()) << "the store reads as empty";
        const std::int64_t stored = std::stoll(*step);
        // The store may be ahead of the last report, because the kill can land after a write but
        // before its report.
        EXPECT_GE(stored, heard) << "a confirmed write was lost";
        const auto key = reopened.Get("authKey");
        ASSERT_TRUE(key.has_value());
        // If the kill falls between the two writes, step 8 is stored beside key-7; otherwise key-8
        // goes with it. Any other pairing means a lost or mixed write.
        EXPECT_TRUE(*key == "key-" + std::to_string(stored) || *key == "key-" + std::to_string(stored - 1)) << *key;
        EXPECT_FALSE(quiet.Contains("damaged")) << "the store file was damaged";
        // Continues from what is stored rather than what was heard, since the next child starts
        // counting from there.
        confirmed = stored;
    }
}

}  // namespace

namespace {

// Every step gives a longer value, 97 bytes of 'b' for step 1 and 194 of 'c' for step 2, so writes
// grow towards the limit and neighbouring steps cannot be confused.
std::string ValueOfStep(std::int64_t step) { return std::string(static_cast<std::size_t>(step) * 97, 'a' + step % 26); }

// On a full disk (writes cut short, then refused) a write is confirmed only when it is on disk;
// a refused one leaves the value before it readable, in the program and after it, with no
// temporary file left behind; once space is free again writing works.
TEST_F(SecureStoreTest, FullDisk_RefusesWritesThatDoNotFitAndKeepsThePreviousValue) {
    // A limit of 0 refuses even the first write, while the larger ones let some through first. At
    // 4096 the value alone is too big from step 43 on (4171 bytes).
    for (const std::uint64_t limit : {0, 600, 4096}) {
        SCOPED_TRACE(::testing::Message() << "files limited to " << limit << " bytes");
        fs::remove_all(folder_);
        ASSERT_TRUE(SecureStore(folder_).Set("authKey", "first"));

        const auto filling = testing_support::RunInChild([&](const auto& report) {
            engine::LogCapture quiet(false);
            // The child reports trouble by exit code, using _exit so that it ends without running
            // the test program's exit handlers.
            if (!testing_support::FillDisk(limit)) ::_exit(2);
            SecureStore store(folder_);
            std::string kept = "first";
            int refused = 0;
            // Three refusals show that a failed write does not upset the ones after it; the cap on
            // steps ends the loop if the limit never takes hold.
            for (std::int64_t step = 1; refused < 3 && step < 1000; ++step) {
                if (store.Set("authKey", ValueOfStep(step))) {
                    kept = ValueOfStep(step);
                    report(step);
                } else {
                    ++refused;
                    // The negative sign tells refusals from confirmed steps in the one stream of
                    // reports.
                    report(-step);
                    if (store.Get("authKey") != kept) ::_exit(4);
                }
            }
        });
        ASSERT_EQ(filling.exitCode, 0) << "a refused write changed the value the program reads";
        const std::int64_t confirmed = filling.LastConfirmed();
        ASSERT_EQ(filling.Refusals(), 3) << "the disk never filled";
        {
            engine::LogCapture quiet(false);
            // Zero means no step was confirmed, so the value written before the disk filled must
            // still be there.
            EXPECT_EQ(SecureStore(folder_).Get("authKey"), confirmed == 0 ? "first" : ValueOfStep(confirmed));
            EXPECT_FALSE(quiet.Contains("damaged"));
        }
        for (const auto& entry : fs::directory_iterator(folder_))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << "a refused write left " << entry.path();

        const auto freeing = testing_support::RunInChild([&](const auto& report) {
            engine::LogCapture quiet(false);
            if (!testing_support::FillDisk(limit)) ::_exit(2);
            SecureStore store(folder_);
            // The value alone is one byte over the limit, so this write has to fail; success ends
            // the child with code 5.
            if (store.Set("authKey", std::string(limit + 1, 'z'))) ::_exit(5);
            if (!testing_support::FreeDiskSpace()) ::_exit(6);
            // Uses the same store object that was just refused, so recovery must not need a
            // reopen.
            if (store.Set("authKey", "after")) report(1);
        });
        ASSERT_EQ(freeing.exitCode, 0);
        EXPECT_EQ(freeing.reports, std::vector<std::int64_t>{1});
        EXPECT_EQ(SecureStore(folder_).Get("authKey"), "after");
    }
}

}  // namespace
